/*
 * Lists the daemon's nodes of one media class by listening to its registry for the length of one
 * sync. Each announced object passes through onGlobal(), which adds the matching nodes to a
 * listing on the caller's stack.
 */
#include "camera/pipewire_nodes.h"

#include <cstring>

#include "camera/pipewire_loop.h"

namespace zanvio {
namespace {

struct Listing {
    std::string mediaClass;
    std::vector<PipewireNode> nodes;
};

const char* valueOr(const spa_dict* properties, const char* key, const char* fallback) {
    const char* value = spa_dict_lookup(properties, key);
    return value ? value : fallback;
}

void onGlobal(void* data, uint32_t id, uint32_t /*permissions*/, const char* type, uint32_t /*version*/,
              const spa_dict* properties) {
    auto* listing = static_cast<Listing*>(data);
    // The null check comes first because the lookup needs a dictionary. A node without a media
    // class compares as empty text.
    if (!properties || std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0 ||
        listing->mediaClass != valueOr(properties, PW_KEY_MEDIA_CLASS, "")) {
        return;
    }
    const char* name = valueOr(properties, PW_KEY_NODE_NAME, "");
    // Falls back from the description to the nick and then to the name.
    const char* description =
        valueOr(properties, PW_KEY_NODE_DESCRIPTION, valueOr(properties, PW_KEY_NODE_NICK, name));
    // The texts belong to the event, so they are copied into strings here.
    listing->nodes.push_back({id, name, description});
}

}  // namespace

std::vector<PipewireNode> listPipewireNodes(PipewireLoop& loop, const std::string& mediaClass) {
    static const pw_registry_events events = [] {
        pw_registry_events filled{};
        filled.version = PW_VERSION_REGISTRY_EVENTS;
        filled.global = &onGlobal;
        return filled;
    }();
    Listing listing{mediaClass, {}};
    // The caller must not hold the lock as well: the wait in sync() has to let go of it fully for
    // the events to arrive.
    const PipewireLoop::Lock lock(loop);
    pw_registry* registry = pw_core_get_registry(loop.core(), PW_VERSION_REGISTRY, 0);
    if (!registry) {
        return {};
    }
    spa_hook listener{};
    pw_registry_add_listener(registry, &listener, &events, &listing);
    // The registry announces every object it has before it answers the sync.
    const bool answered = loop.sync();
    // Removed on a timeout too, since a later event would write to a listing that is gone.
    spa_hook_remove(&listener);
    pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
    // Without an answer the list may be partial and is dropped, so empty means either no such node
    // or no answer.
    return answered ? listing.nodes : std::vector<PipewireNode>{};
}

}  // namespace zanvio
