/*
 * Draws the picture on a warped grid, pairing vertex positions from a mesh table with texture
 * coordinates picked by the rotation code. meshNamed loads a table on first use and keeps it for
 * the life of the process; a filter takes a share of its positions when built and hands them out
 * in meshFor. MugBulgeEffect works from separate shared buffers instead, since it needs mirrored
 * positions and matching texture coordinates. Registration stores factories, and a factory reads
 * its table only once it is called.
 */
#include "distortions/mesh_distortions.h"

#include <map>
#include <mutex>

#include "base/class_registry.h"
#include "base/log.h"
#include "base/os.h"
#include "distortions/mesh_table.h"
#include "gpu/filters/affine_transform_filter.h"
#include "gpu/processing_queue.h"

namespace zanvio {
namespace {

// At 1.03 a mesh edge drawn at 0.98 of the half width lands at about 1.009, just outside the
// frame.
constexpr double kZoom = 1.03;

MeshTable undistortedTable() {
    return MeshTable{std::vector<Point>(MeshGrid::kPoints)};
}

// A bundle table read once per process; a missing or broken file is logged and drawn undistorted.
MeshTable loadTable(const std::string& tableName) {
    const auto path = OperatingSystem::resourcesDirectory() / meshTableFile(tableName);
    // Only MeshTableError turns into the plain grid. Any other exception leaves meshNamed before
    // it stores an entry, so the next request tries again.
    try {
        return MeshTable::read(path);
    } catch (const MeshTableError& error) {
        logWarning(std::string("Mesh table unavailable, drawing the grid undistorted: ") + error.what());
        return undistortedTable();
    }
}

struct LoadedMesh {
    MeshTable table;
    std::shared_ptr<const std::vector<float>> positions;
};

// Tables and their triangle positions, expanded once per process and shared by every instance.
const LoadedMesh& meshNamed(const std::string& tableName) {
    static std::mutex mutex;
    static std::map<std::string, LoadedMesh> meshes;
    // Held through the load as well, so two threads asking for the same new table read it once.
    const std::lock_guard lock(mutex);
    auto found = meshes.find(tableName);
    if (found == meshes.end()) {
        // The fallback grid is stored under the name too, so a table that failed to load is not
        // retried in this process.
        MeshTable table = tableName.empty() ? undistortedTable() : loadTable(tableName);
        // Must come before the table is moved into the map on the next line.
        auto positions = std::make_shared<const std::vector<float>>(table.trianglePositions());
        found = meshes.emplace(tableName, LoadedMesh{std::move(table), std::move(positions)}).first;
    }
    // The reference outlives the lock: entries are never erased, and std::map does not move its
    // nodes when others are added.
    return found->second;
}

// The bulge's process-wide buffers. Only touched on the processing queue, one frame at a time.
struct BulgeBuffers {
    std::vector<float> positions;
    std::vector<float> textureCoordinates;
    int rotation = -1;
    bool built = false;
    int builds = 0;
};

BulgeBuffers& bulgeBuffers() {
    static BulgeBuffers buffers;
    return buffers;
}

// Class name, then the table it draws (MugBigMouth2 shares the fish eye's).
const std::pair<const char*, const char*> kMeshes[] = {
    {"Hammerhead", "Hammerhead"},
    {"Bobble", "Bobble"},
    {"MugEggTriangular", "MugEggTriangular"},
    {"MugBrainTriangularEffect", "MugBrainTriangularEffect"},
    {"MugFishEyeTriangular", "MugFishEyeTriangular"},
    {"MugBigNoseTriangular", "MugBigNoseTriangular"},
    {"MugFishHeadTriangularEffect", "MugFishHeadTriangularEffect"},
    {"MugBigMouth2", "MugFishEyeTriangular"},
    {"Puppy", "Puppy"},
};

constexpr const char* kBrainTable = "MugBrainTriangularEffect";

}  // namespace

std::string meshTableFile(const std::string& tableName) {
    return "meshes/" + tableName + ".mesh";
}

MugTriangularDrawingEffect::MugTriangularDrawingEffect() : MugTriangularDrawingEffect(std::string()) {}

MugTriangularDrawingEffect::MugTriangularDrawingEffect(const std::string& tableName)
    : positions_(meshNamed(tableName).positions) {}

const std::vector<float>& MugTriangularDrawingEffect::meshTextureCoordinatesFor(int code) {
    return MeshGrid::textureCoordinates(code == kRotateRight);
}

// The pointers are borrowed, from positions_ and from a static table, so they last as long as this
// filter. Both arrays hold 27966 vertices of two floats.
MeshMapFilter::Mesh MugTriangularDrawingEffect::meshFor(int rotationCode) {
    return {positions_->data(), meshTextureCoordinatesFor(rotationCode).data(), MeshGrid::kVertices};
}

MeshMapFilter::Mesh MugBulgeEffect::meshFor(int rotationCode) {
    BulgeBuffers& buffers = bulgeBuffers();
    // The built flag forces the first build whatever code arrives. Instances drawn in turn with
    // different codes rebuild each time, and a rebuild ends the life of pointers returned earlier.
    if (!buffers.built || buffers.rotation != rotationCode) {
        buffers.positions = meshNamed(kBrainTable).table.trianglePositions(true);
        buffers.textureCoordinates = meshTextureCoordinatesFor(rotationCode);
        for (size_t n = 0; n < buffers.textureCoordinates.size(); n += 2) {
            // Even entries carry the output's y. A vertex from y 0 is now drawn at y 1, so its
            // coordinate goes from 0 to 1, what an unmirrored vertex there reads. The shared table
            // stays unchanged because this is a copy.
            buffers.textureCoordinates[n] = 1.0f - buffers.textureCoordinates[n];
        }
        buffers.rotation = rotationCode;
        buffers.built = true;
        ++buffers.builds;
    }
    return {buffers.positions.data(), buffers.textureCoordinates.data(), MeshGrid::kVertices};
}

int MugBulgeEffect::bufferBuilds() {
    int builds = 0;
    // Read on the queue because meshFor changes the count there.
    ProcessingQueue::shared().runSync([&] { builds = bulgeBuffers().builds; });
    return builds;
}

ZoomedMeshGroup::ZoomedMeshGroup(std::shared_ptr<MugTriangularDrawingEffect> mesh) {
    auto zoom = std::make_shared<AffineTransformFilter>();
    zoom->setAffineTransform(AffineTransform::scale(kZoom, kZoom));
    addFilter(mesh);
    addFilter(zoom);
    // The zoom has to follow the warp, as the uncovered strips exist only once the mesh is drawn.
    mesh->addTarget(zoom);
    setInitialFilters({mesh});
    setTerminalFilter(zoom);
}

void registerMeshDistortions(ClassRegistry& registry) {
    constexpr const char* kBase = "MugTriangularDrawingEffect";
    registry.add<MugTriangularDrawingEffect>(kBase, "ShaderFilter");
    for (const auto& [className, tableName] : kMeshes) {
        registry.add(className, kBase,
                     [table = std::string(tableName)] { return std::make_shared<MugTriangularDrawingEffect>(table); });
    }
    registry.add<MugBulgeEffect>("MugBulgeEffect", kBase);

    const auto zoomed = [&](const char* groupName, std::function<std::shared_ptr<MugTriangularDrawingEffect>()> mesh) {
        // The factory outlives this call, so it holds mesh by value. Calling it for each group
        // gives each its own mesh filter to connect.
        registry.add(groupName, "FilterGroup", [mesh] { return std::make_shared<ZoomedMeshGroup>(mesh()); });
    };
    zoomed("ButternutZoomed", [] { return std::make_shared<MugTriangularDrawingEffect>(kBrainTable); });
    zoomed("PuppyZoomed", [] { return std::make_shared<MugTriangularDrawingEffect>("Puppy"); });
    zoomed("ConeheadZoomed", [] { return std::make_shared<MugTriangularDrawingEffect>("MugEggTriangular"); });
    zoomed("BulgeZoomed", [] { return std::make_shared<MugBulgeEffect>(); });
}

}  // namespace zanvio
