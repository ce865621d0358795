// Draws the making flow's images at 3x: the pickers' ticks, the twelve voice icons (dark on
// nothing, and white on an orange disc when chosen, also as the capture screen's voice button),
// the voice rows' play and pause marks, the loader's two circles and the capture screen's
// controls (white marks on translucent dark discs, readable over any frame).
//
// usage: make_making_images OUTPUT_FOLDER
#include <cstdio>
#include <exception>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "base/log.h"
#include "media/picture_file.h"
#include "tools/canvas.h"
#include "tools/layer.h"
#include "tools/palette.h"

namespace {

using namespace zanvio::tools;
namespace fs = std::filesystem;

// Drawing coordinates stay in points and the scale is applied by the layer, so a position such as
// {20, 20} stays the centre of a 40-point icon whatever this value is.
constexpr double kScale = 3.0;
constexpr double kPi = std::numbers::pi;

constexpr Rgb kRecord = hex(0xF23B2E);

// Takes the name without its extension and expects the folder to exist, which main() sees to
// before the first drawing.
void save(const Layer& layer, const fs::path& folder, const std::string& name) {
    zanvio::writePng(layer.toRgba(), folder / (name + ".png"));
}

// A drawing of filled parts and of holes cut through them, on a 40-point square.
struct Glyph {
    std::vector<AnyShape> parts;
    std::vector<AnyShape> holes;
};

// Paints the glyph; holes show the background colour, or nothing without one.
void paintGlyph(Layer& layer, const Glyph& glyph, Rgb ink, const Rgb* background) {
    // The parts go down first, as one shape in one ink. A hole drawn before them would be covered
    // again.
    layer.paint(Union{glyph.parts}, ink);
    for (const AnyShape& hole : glyph.holes) {
        if (background) {
            // On a coloured disc the hole is painted over, not erased: erasing would cut through
            // the disc too and leave transparent eyes. The colour passed in must therefore be the
            // one already lying under the glyph.
            layer.paint(hole, *background);
        } else {
            layer.erase(hole);
        }
    }
}

struct Voice {
    const char* icon;
    Glyph glyph;
};

// The twelve voices in catalogue order.
std::vector<Voice> voices() {
    // Places two discs mirrored about x = 20, the middle of the square. `apart` is half the
    // distance between them: the mouse's 3.6 puts its eyes at 16.4 and 23.6.
    const auto eyes = [](double y, double radius, double apart = 4.0) {
        return std::vector<AnyShape>{Disc{{20 - apart, y}, radius}, Disc{{20 + apart, y}, radius}};
    };
    std::vector<Voice> list;
    // List order matters, since writeVoiceIcons() numbers files by position: an entry inserted
    // here would renumber those after it. Angles run from the right through the bottom because y
    // grows downwards, so this half-turn arc passes under the head and is lowest at 17 + 9 = 26,
    // where the stem begins.
    list.push_back({"microphone",
                    {{Box{{20, 15}, 5, 8, 0, 5}, Arc{{20, 17}, 9, 0, kPi, 1.4}, Capsule{{20, 26}, {20, 32}, 1.4},
                      Capsule{{15, 32.5}, {25, 32.5}, 1.4}},
                     {}}});
    // The cave mouth is centred on the rock's bottom edge at y = 33, so only the upper half of the
    // ellipse cuts into ink.
    list.push_back({"cave",
                    {{Polygon{{{5, 33}, {13, 13}, {19, 17}, {26, 8}, {35, 33}}}},
                     {Ellipse{{20, 33}, 5.5, 8}, Disc{{12, 25}, 1.2}}}});
    Glyph chipmunk{{Ellipse{{20, 22}, 11, 10}, Disc{{11, 12}, 3.5}, Disc{{29, 12}, 3.5}}, eyes(19, 1.7)};
    // The two teeth span 17.2 to 19.8 and 20.2 to 22.8, which leaves a 0.4-point line of ink
    // between them.
    chipmunk.holes.push_back(Box{{18.5, 28}, 1.3, 2.6, 0, 0.4});
    chipmunk.holes.push_back(Box{{21.5, 28}, 1.3, 2.6, 0, 0.4});
    list.push_back({"chipmunk", chipmunk});
    Glyph mouse{{Disc{{20, 24}, 9}, Disc{{10, 13}, 6.5}, Disc{{30, 13}, 6.5}}, eyes(22, 1.6, 3.6)};
    mouse.holes.push_back(Disc{{20, 27.5}, 1.6});
    list.push_back({"mouse", mouse});
    Glyph gorilla{{Ellipse{{20, 21}, 11.5, 12.5}}, eyes(17.5, 1.7)};
    gorilla.holes.push_back(Ellipse{{20, 27}, 7, 5});
    gorilla.holes.push_back(Capsule{{13, 14}, {27, 14}, 0.9});
    list.push_back({"gorilla", gorilla});
    // The eyes are ink here, not holes, because no face is painted behind them to cut into.
    list.push_back({"villain",
                    {{Box{{20, 9}, 7, 5, 0, 1}, Box{{20, 14.5}, 12, 1.4, 0, 1}, Ellipse{{14.5, 27}, 6.5, 2.3, 0.35},
                      Ellipse{{25.5, 27}, 6.5, 2.3, -0.35}, Disc{{14.5, 20.5}, 1.8}, Disc{{25.5, 20.5}, 1.8}},
                     {}}});
    // An arc takes a start angle and a sweep, not an end angle. The grin starts at 0.5 and sweeps
    // pi - 1, ending at pi - 0.5, so both ends stop equally short of the horizontal.
    Glyph demonic{{Disc{{20, 23}, 10}, Polygon{{{11, 19}, {8, 5}, {16, 14}}}, Polygon{{{29, 19}, {32, 5}, {24, 14}}}},
                  {Polygon{{{13, 20}, {18.5, 22}, {13.5, 23.5}}}, Polygon{{{27, 20}, {21.5, 22}, {26.5, 23.5}}},
                   Arc{{20, 23}, 6, 0.5, kPi - 1.0, 1.1}}};
    list.push_back({"demonic", demonic});
    // The hem discs are centred one point below the body's bottom edge at 33 and bite up to 34 -
    // 3.3 = 30.7, which makes the wavy edge.
    list.push_back({"spooky",
                    {{Disc{{20, 17}, 10}, Box{{20, 25}, 10, 8}},
                     {Disc{{13.3, 34}, 3.3}, Disc{{26.7, 34}, 3.3}, Ellipse{{16, 16}, 1.8, 2.6}, Ellipse{{24, 16}, 1.8, 2.6},
                      Ellipse{{20, 23.5}, 2, 2.6}}}});
    // The right eye is a ring-shaped hole, so ink remains in its centre, unlike the plain disc on
    // the left.
    list.push_back({"cyborg",
                    {{Disc{{20, 20}, 11.5}},
                     {Disc{{15, 18}, 2}, Outline<Disc>{Disc{{25, 18}, 3}, 0.8}, Capsule{{20, 8}, {20, 14}, 0.6},
                      Capsule{{15, 26}, {25, 26}, 1}}}});
    // Neighbouring pieces touch or overlap so that no gap shows: the antenna's round end reaches
    // 11 + 1 = 12, the top of the head, and the left ear reaches 7.5 + 1.6 = 9.1, just past the
    // head's side at 9.
    list.push_back({"robot",
                    {{Capsule{{20, 5}, {20, 11}, 1}, Disc{{20, 5}, 2}, Box{{20, 22}, 11, 10, 0, 3},
                      Box{{7.5, 22}, 1.6, 4, 0, 0.8}, Box{{32.5, 22}, 1.6, 4, 0, 0.8}},
                     {Box{{15, 20}, 2.4, 2.4, 0, 0.6}, Box{{25, 20}, 2.4, 2.4, 0, 0.6}, Box{{20, 27}, 6, 1.3, 0, 0.6}}}});
    list.push_back({"intergalactic",
                    {{Disc{{20, 20}, 8}, Outline<Ellipse>{Ellipse{{20, 20}, 16, 4.5, -0.35}, 1.2}, Disc{{7, 8}, 1.4},
                      Disc{{33, 33}, 1.1}, Disc{{32, 7}, 0.9}},
                     {}}});
    list.push_back({"alien",
                    {{Ellipse{{20, 17}, 11.5, 9.5}, Ellipse{{20, 25}, 6.5, 9}},
                     {Ellipse{{14.5, 19}, 2.2, 4.2, 0.6}, Ellipse{{25.5, 19}, 2.2, 4.2, -0.6}}}});
    return list;
}

// Writes three files per voice from one glyph, so the chosen and unchosen icons cannot drift apart
// in shape.
void writeVoiceIcons(const fs::path& folder) {
    constexpr double kSize = 40;
    const std::vector<Voice> list = voices();
    for (size_t index = 0; index < list.size(); ++index) {
        const Voice& voice = list[index];
        Layer plain(kSize, kSize, kScale);
        // With no background given, the holes are erased and whatever lies behind the icon shows
        // through them.
        paintGlyph(plain, voice.glyph, kInk, nullptr);
        save(plain, folder, std::string("unsel_") + voice.icon);

        // The chosen voice: the glyph in white on an orange disc.
        Layer chosen(kSize, kSize, kScale);
        chosen.paint(Disc{{20, 20}, 20}, kOrange);
        paintGlyph(chosen, voice.glyph, kWhite, &kOrange);
        save(chosen, folder, std::string("sel_") + voice.icon);
        // The same picture as the one above under a numbered name. Numbers start at 1 and have two
        // digits: index 0, the microphone, becomes voice_01_selected.
        save(chosen, folder, zanvio::formatString("voice_%02zu_selected", index + 1));
    }
}

// The pickers' ticks: a filled orange disc with a white check, and an empty ring.
void writeTicks(const fs::path& folder) {
    // Both ticks use a disc of radius 11 on the same canvas, so switching between them does not
    // shift or resize the mark.
    Layer selected(24, 24, kScale);
    selected.paint(Disc{{12, 12}, 11}, kOrange);
    selected.paint(Polyline{{{7, 12.5}, {10.5, 16}, {17, 8.5}}, 1.3}, kWhite);
    save(selected, folder, "ic_selected_btn");
    Layer unselected(24, 24, kScale);
    unselected.paint(Disc{{12, 12}, 11}, kWhite, 0.85);
    unselected.paint(Outline<Disc>{Disc{{12, 12}, 10.2}, 0.8}, kBorder);
    save(unselected, folder, "ic_unselected_btn");
}

void writeVoiceMarks(const fs::path& folder) {
    Layer play(28, 28, kScale);
    play.paint(Outline<Disc>{Disc{{14, 14}, 12.5}, 0.8}, kBorder);
    // The triangle is placed by its centre of mass, not its bounding box: (11.5 + 11.5 + 19.5) / 3
    // is about 14.2, close to the ring's centre at 14. Centring the box instead would make it look
    // pushed to the left.
    play.paint(Grown<Polygon>{Polygon{{{11.5, 9}, {11.5, 19}, {19.5, 14}}}, 0.8}, kInk);
    save(play, folder, "ic_voice_play");
    Layer pause(28, 28, kScale);
    pause.paint(Disc{{14, 14}, 13}, kOrange);
    // Box sizes are half extents, so the bars end at 12.6 and begin again at 15.4, a gap of 2.8
    // points centred on 14.
    pause.paint(Union{{Box{{11, 14}, 1.6, 5.5, 0, 1}, Box{{17, 14}, 1.6, 5.5, 0, 1}}}, kWhite);
    save(pause, folder, "ic_voice_pause");
}

// The loader: an orange arc and, inside it, a dark one, turned opposite ways by the screen.
void writeLoaderCircles(const fs::path& folder) {
    Layer outer(62, 62, kScale);
    // A faint full ring is laid under the arc as its track. Both are centred on the middle of the
    // image, so turning the image spins them in place without wobbling.
    outer.paint(Outline<Disc>{Disc{{31, 31}, 27}, 3}, kOrange, 0.18);
    outer.paint(Arc{{31, 31}, 27, -kPi / 2, kPi * 1.35, 3}, kOrange);
    save(outer, folder, "outerCircle");
    Layer inner(34, 34, kScale);
    // Starts at the bottom, opposite the outer arc's start at the top, and covers 198 degrees
    // against the outer arc's 243.
    inner.paint(Arc{{17, 17}, 13, kPi / 2, kPi * 1.1, 2.5}, kInk);
    save(inner, folder, "innerCircle");
}

// Controls over the live picture.
void writeCaptureControls(const fs::path& folder) {
    // The backing disc follows this size, but many marks below have coordinates written for a
    // centre at 22. Changing the size means moving those marks as well.
    constexpr double kSize = 44;
    const Point c{kSize / 2, kSize / 2};
    // Takes a single shape, so a mark made of several pieces has to be wrapped in a Union.
    const auto control = [&](const std::string& name, const AnyShape& mark) {
        Layer layer(kSize, kSize, kScale);
        layer.paint(Disc{c, kSize / 2}, kInk, 0.45);
        layer.paint(mark, kWhite);
        save(layer, folder, name);
    };
    control("ic_capture_back", Polyline{{{25, 14}, {17, 22}, {25, 30}}, 1.6});
    // The arcs cover 198 to 342 degrees and 18 to 162 degrees, leaving 36-degree gaps at the
    // sides. The second arrowhead is the first turned half round the centre: {27.5, 10.5} becomes
    // {16.5, 33.5}.
    control("ic_flip_camera",
            Union{{Arc{c, 9, kPi * 1.1, kPi * 0.8, 1.4}, Arc{c, 9, kPi * 0.1, kPi * 0.8, 1.4},
                   Grown<Polygon>{Polygon{{{27.5, 10.5}, {32.5, 14.5}, {26, 16.5}}}, 0.4},
                   Grown<Polygon>{Polygon{{{16.5, 33.5}, {11.5, 29.5}, {18, 27.5}}}, 0.4}}});
    control("ic_flash", Grown<Polygon>{Polygon{{{24, 10}, {15, 24}, {21, 24}, {19, 34}, {29, 19}, {23, 19}}}, 0.5});
    // The same cog as the home screen's settings button.
    control("ic_capture_settings", Union{{Outline<Polygon>{gear(c, 10.5, 7.8, 8), 1.5}, Outline<Disc>{Disc{c, 3.3}, 1.5}}});
    control("ic_face_filter", Union{{Outline<Ellipse>{Ellipse{c, 10, 12}, 1.4}, Disc{{18, 19}, 1.5}, Disc{{26, 19}, 1.5},
                                     Ellipse{{22, 24.5}, 3.2, 4}, Arc{{22, 25}, 6, 0.5, kPi - 1.0, 1.2}}});
    control("ic_camera_effect", Union{{Outline<Disc>{Disc{{18, 18}, 6.5}, 1.3}, Outline<Disc>{Disc{{26, 18}, 6.5}, 1.3},
                                       Outline<Disc>{Disc{{22, 25.5}, 6.5}, 1.3}}});
    // Built like the microphone voice icon: the cradle is lowest at 20 + 7.5 = 27.5, exactly where
    // the stem starts.
    control("ic_capture_voice", Union{{Box{{22, 18}, 4, 7, 0, 4}, Arc{{22, 20}, 7.5, 0, kPi, 1.3},
                                       Capsule{{22, 27.5}, {22, 32}, 1.3}}});
    control("ic_add", Union{{Capsule{{22, 14}, {22, 30}, 1.6}, Capsule{{14, 22}, {30, 22}, 1.6}}});

    constexpr double kRecordSize = 80;
    const Point middle{kRecordSize / 2, kRecordSize / 2};
    // The idle and recording buttons share the same white ring, so only the middle changes, from a
    // disc 58 points across to a rounded square of 28.
    Layer idle(kRecordSize, kRecordSize, kScale);
    idle.paint(Outline<Disc>{Disc{middle, 36}, 3.5}, kWhite);
    idle.paint(Disc{middle, 29}, kRecord);
    save(idle, folder, "ic_record");
    Layer recording(kRecordSize, kRecordSize, kScale);
    recording.paint(Outline<Disc>{Disc{middle, 36}, 3.5}, kWhite);
    recording.paint(Box{middle, 14, 14, 0, 4}, kRecord);
    save(recording, folder, "ic_record_stop");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_making_images OUTPUT_FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    try {
        // Inside the try block because it throws when the folder cannot be made; a folder that
        // already exists is fine. If a later step throws, the pictures written so far stay on
        // disk.
        fs::create_directories(folder);
        writeVoiceIcons(folder);
        writeTicks(folder);
        writeVoiceMarks(folder);
        writeLoaderCircles(folder);
        writeCaptureControls(folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_making_images: %s\n", error.what());
        return 1;
    }
    return 0;
}
