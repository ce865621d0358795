#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zanvio {

class PipewireLoop;

struct PipewireNode {
    uint32_t id = 0;
    std::string name;         // node.name: stable, what a camera or microphone name points at
    std::string description;  // what people read
};

// The nodes of a media class ("Video/Source", "Audio/Source") the daemon has now, in the order it
// made them. With the loop's lock not held. Empty when the daemon does not answer.
std::vector<PipewireNode> listPipewireNodes(PipewireLoop& loop, const std::string& mediaClass);

}  // namespace zanvio
