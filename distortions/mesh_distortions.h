#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gpu/filter_group.h"
#include "gpu/mesh_map_filter.h"

namespace zanvio {

class ClassRegistry;

// Draws the picture on a warped 80 x 60 grid of triangles, the warp made offline into a position
// table. Upright for rotation codes 2 and 5; every code but 2 is drawn as 5.
class MugTriangularDrawingEffect : public MeshMapFilter {
public:
    // The undistorted grid.
    MugTriangularDrawingEffect();
    // The grid moved by the named table in the bundle's meshes folder (undistorted when empty).
    explicit MugTriangularDrawingEffect(const std::string& tableName);

    // Texture coordinates of the triangle vertices for a rotation code.
    static const std::vector<float>& meshTextureCoordinatesFor(int code);

protected:
    Mesh meshFor(int rotationCode) override;

private:
    std::shared_ptr<const std::vector<float>> positions_;
};

// The brain mesh mirrored top to bottom, sampled so that the picture itself is not mirrored. Its
// buffers are shared by every instance and rebuilt only when the rotation seen changes.
class MugBulgeEffect : public MugTriangularDrawingEffect {
public:
    // How many times the shared buffers have been built (tests).
    static int bufferBuilds();

protected:
    Mesh meshFor(int rotationCode) override;
};

// A mesh distortion enlarged slightly about the frame centre, pushing the uncovered strips at the
// frame edge out of the picture.
class ZoomedMeshGroup : public FilterGroup {
public:
    explicit ZoomedMeshGroup(std::shared_ptr<MugTriangularDrawingEffect> mesh);
};

// The bundle file of a mesh table.
std::string meshTableFile(const std::string& tableName);

void registerMeshDistortions(ClassRegistry& registry);

}  // namespace zanvio
