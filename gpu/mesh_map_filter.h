#pragma once

#include <memory>

#include "gpu/shader_filter.h"

namespace zanvio {

// Draws the input through a fixed triangle mesh. A software rasteriser spends far more on
// thousands of small triangles than on their pixels, so the mesh is drawn once per output size
// and rotation into a float map of the input coordinate at every output pixel; each frame then
// reads the map and samples the input there, one full-frame quad. The map holds the very
// coordinates the triangles would interpolate, so the picture is the one the mesh draws; pixels
// no triangle covers keep the background.
class MeshMapFilter : public ShaderFilter {
public:
    MeshMapFilter();
    ~MeshMapFilter() override;

    void newFrameReady(MediaTime time, int index) override;

    // How many maps this filter has drawn (tests).
    int mapBuilds() const;

protected:
    // Separate triangles, x,y pairs per vertex: clip-space positions and input texture coordinates.
    struct Mesh {
        const float* positions;
        const float* textureCoordinates;
        int vertexCount;
    };
    // The mesh drawn for frames that arrive turned by this rotation code. Asked on the processing
    // queue whenever the map is drawn anew.
    virtual Mesh meshFor(int rotationCode) = 0;

private:
    class CoordinateMap;
    void bindMap();

    std::unique_ptr<CoordinateMap> map_;
    int mapTextureUniform_ = -1;
    int mapBuilds_ = 0;
};

}  // namespace zanvio
