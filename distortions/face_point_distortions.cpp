/*
 * Distortions steered by points on a face, such as bulging eyes, a pinch or a big mouth. One table
 * gives each class its resting points, helper functions and shader body; a point left out of it
 * gets no uniform and is not moved with a face. The registry builds filters from the table
 * entries, placement moves their points from the resting places, and a rotation change uploads
 * those points again.
 */
#include "distortions/face_point_distortions.h"

#include "base/class_registry.h"

namespace zanvio {
namespace {

// The bulge of the big nose applied to a running coordinate s, its distance measured from the
// unmoved coordinate t. The pinched form divides by the factor instead.
constexpr const char* kBulgeSteps = R"(
highp vec2 bulge(highp vec2 s, highp vec2 t, highp vec2 p) {
    highp float d = distance(t, p);
    if (d < radius) {
        highp float k = 1.0 - scale * (radius - d) / radius;
        s = p + (s - p) * k * k;
    }
    return s;
}
highp vec2 pinch(highp vec2 s, highp vec2 t, highp vec2 p) {
    highp float d = distance(t, p);
    if (d < radius) {
        highp float k = 1.0 - scale * (radius - d) / radius;
        s = p + (s - p) / (k * k);
    }
    return s;
}
)";

// Eased profiles and the aspect correction of the chipmunk and the big mouth.
constexpr const char* kEasing = R"(
const highp float PI = 3.141592653589793238462643383279;
const highp vec2 A = vec2(1.0, 0.751174);
highp float easeOut(highp float k) {
    return sin(PI / 2.0 * k);
}
// The eased-in and eased-out halves, each with its own sine: a software rasteriser works out
// both sides of a branch, so the side is chosen before the one sine.
highp float easeInOut(highp float k, highp float m) {
    bool rising = k < m;
    highp float q = rising ? k / m : (k - m) / (1.0 - m);
    highp float wave = sin(rising ? PI / 2.0 * q - PI / 2.0 : PI / 2.0 * q);
    if (rising) {
        return m * (sign(q) * (1.0 + wave));
    }
    highp float rest = 1.0 - wave;
    return m + (1.0 - m) * (1.0 - rest * rest);
}
)";

// Each bulge bends the coordinate left by the one before, while its reach is measured from the
// unmoved t, so overlapping circles all act and their order matters. With scale 0.6, a point
// halfway to the rim has k = 0.7 and samples at 0.49 of its offset, which enlarges the picture
// there.
constexpr const char* kBuggySteps = R"(
    s = bulge(s, t, leftEyeCenter);
    s = bulge(s, t, rightEyeCenter);
    s = bulge(s, t, noseCenter);)";

const std::string kChipmunk = R"(
    highp vec2 T = t;
    highp vec2 L = leftEyeCenter;
    highp vec2 Rt = rightEyeCenter;
    highp vec2 h0 = (Rt - L) * A;
    highp float dist1 = length((T - L) * A);
    highp float dist2 = length((T - Rt) * A);
    highp float eyesDistance = length(h0);
    highp vec2 eyesCenter = (L + Rt) * 0.5;
    // Coinciding eyes leave no line between them; any unit direction keeps the output sound.
    highp vec2 hor = eyesDistance > 0.0 ? h0 / eyesDistance : vec2(1.0, 0.0);
    highp vec2 ver = vec2(-hor.y, hor.x);
    highp float len = dot((T - L) * A, hor);
    highp float h = dot((T - L) * A, ver);

    highp float Rr = radius * A.x;
    highp float r = 0.5 * Rr;
    highp float si = 1.0 / scale;
    highp float f = easeInOut(abs(h) / r, 0.7);
    highp float b = 0.5 * r * (1.0 - f);
    highp float fff = 1.0;
    highp float ff = 1.0;
    bool inZone = false;
    if (len > 0.0 && len < eyesDistance && abs(h) < r) {
        inZone = true;
        ff = f;
        highp vec2 q = T - eyesCenter;
        highp float x = dot(q, hor);
        highp float y = mix(dot(q, ver) * si, dot(q, ver), f);
        T = eyesCenter + hor * x + ver * y;
    } else {
        if (dist1 < r) {
            inZone = true;
            ff = easeInOut(dist1 / r, 0.7);
            highp vec2 q = T - L;
            T = L + hor * mix(dot(q, hor) * si, dot(q, hor), ff) + ver * mix(dot(q, ver) * si, dot(q, ver), ff);
        }
        if (dist2 < r) {
            inZone = true;
            ff = easeInOut(dist2 / r, 0.7);
            highp vec2 q = T - Rt;
            T = Rt + hor * mix(dot(q, hor) * si, dot(q, hor), ff) + ver * mix(dot(q, ver) * si, dot(q, ver), ff);
        }
    }
    if (inZone) {
        highp vec2 q = T - eyesCenter;
        highp float kx = eyesDistance / (eyesDistance + 2.0 * b);
        T = eyesCenter + hor * mix(dot(q, hor) * kx, dot(q, hor), ff) + ver * dot(q, ver);
        fff = ff;
    }

    highp float dist3 = length((T - noseCenter) * A);
    if (dist3 < Rr) {
        highp float k = easeOut(dist3 / Rr);
        k = 1.0 - (1.0 - k) * (1.0 - k);
        k = mix(scale, 1.0, mix(1.0, k, fff));
        T = noseCenter + (T - noseCenter) * k;
    }
    s = T;)";

// Finds where to sample for a pixel at fraction f of the radius. At scale 2.3, f = 0.8 eases to
// 0.925, the divisor is 1.0975 and the sample lies at about 0.73, so the picture is enlarged. At
// the rim the divisor is 1 and the offset is zero, which leaves no seam. Inside r the offset is
// weakened, down to 0.85 of itself near the centre; k2 is 1 at r, so the two zones meet smoothly.
const std::string kBigMouth = R"(
    highp vec2 v = (t - center) * A;
    highp float dist = length(v);
    highp float Rr = radius * A.x;
    highp float r = 0.7 * Rr;
    highp vec2 offset = vec2(0.0);
    // At the centre itself the direction is undefined, and the offset tends to zero there.
    if (dist < Rr && dist > 0.0) {
        highp float f = dist / Rr;
        highp float k = f / mix(scale, 1.0, easeInOut(f, 0.7));
        offset = (center + v / dist * Rr * k / A) - t;
        if (dist < r) {
            highp float f2 = dist / r;
            highp float k2 = f2 / mix(scale, 1.0, easeOut(f2));
            offset = mix(0.85 * offset, offset, k2);
        }
    }
    s = t + offset;)";

constexpr Point kLeftEye{0.3, 0.4};
constexpr Point kRightEye{0.7, 0.4};
constexpr Point kNose{0.5, 0.6};

// The table reads the shader strings above while it is being built, so they must stay defined
// before it: within one source file such objects are initialised in order of definition.
const std::vector<FacePointDistortion::Definition> kDefinitions = {
    {"MugBugEyedEffect", FollowedFeature::eyes, kBulgeSteps, kLeftEye, kRightEye, {}, {}, 0.15, 0.6, R"(
    s = bulge(s, t, leftEyeCenter);
    s = bulge(s, t, rightEyeCenter);)"},
    {"MugPinchedEyesEffect", FollowedFeature::eyes, kBulgeSteps, Point{0.31, 0.4}, Point{0.69, 0.4}, {}, {}, 0.1, 0.35, R"(
    s = pinch(s, t, leftEyeCenter);
    s = pinch(s, t, rightEyeCenter);)"},
    {"MugBuggyEffect", FollowedFeature::faceMiddle, kBulgeSteps, kLeftEye, kRightEye, kNose, {}, 0.15, 0.6, kBuggySteps},
    {"MugBuggySamurai", FollowedFeature::faceMiddle, kBulgeSteps, kLeftEye, kRightEye, kNose, {}, 0.15, 0.6, std::string(kBuggySteps) + R"(
    highp float v = cos(s.y * 2.0 * 3.14) / 1.5;
    highp float u = s.x - 0.5;
    highp float p = 1.0 + v * (abs(u) - 0.5);
    s.x = u * p * p + 0.5;)"},
    {"MugChipmunk", FollowedFeature::mouth, kEasing, Point{0.3, 0.71}, Point{0.7, 0.71}, Point{0.5, 0.92}, {}, 0.42, 2.5, kChipmunk},
    {"MugBigMouth", FollowedFeature::mouth, kEasing, {}, {}, {}, Point{0.5, 0.7315}, 0.45, 2.3, kBigMouth},
};

std::string shaderFor(const FacePointDistortion::Definition& definition) {
    std::string uniforms = "uniform highp float radius;\nuniform highp float scale;\n";
    // Declares just the points the class has; MugBigMouth, for one, gets center and none of the
    // other three.
    for (const auto& [point, name] : {std::pair{definition.leftEyeCenter, "leftEyeCenter"},
                                      {definition.rightEyeCenter, "rightEyeCenter"},
                                      {definition.noseCenter, "noseCenter"},
                                      {definition.center, "center"}}) {
        if (point) {
            uniforms += std::string("uniform highp vec2 ") + name + ";\n";
        }
    }
    // The helpers follow the uniforms because bulge and pinch read radius and scale, and GLSL
    // needs a name declared before its use.
    uniforms += definition.helpers;
    return distortionShader(uniforms, definition.body);
}

}  // namespace

// A point absent from the definition is held as zero; the shader neither declares nor reads it.
FacePointDistortion::FacePointDistortion(const Definition& definition)
    : CentredDistortion(shaderFor(definition),
                        {definition.center.value_or(Point{}), definition.radius, definition.scale}),
      definition_(definition),
      leftEye_(*this, "leftEyeCenter", definition.leftEyeCenter.value_or(Point{}), rotatedForInput),
      rightEye_(*this, "rightEyeCenter", definition.rightEyeCenter.value_or(Point{}), rotatedForInput),
      nose_(*this, "noseCenter", definition.noseCenter.value_or(Point{}), rotatedForInput) {}

void FacePointDistortion::placeOnFace(const FacePlacement& placement) {
    // The base moves the centre and scales the radius; the loop then places the remaining points
    // from their resting places, so earlier placements leave no trace.
    CentredDistortion::placeOnFace(placement);
    for (const auto& [parameter, resting] : {std::pair{&leftEye_, definition_.leftEyeCenter},
                                             {&rightEye_, definition_.rightEyeCenter},
                                             {&nose_, definition_.noseCenter}}) {
        // An absent point has no resting place to move from and keeps its zero.
        if (resting) {
            parameter->set(placement.place(*resting));
        }
    }
}

// Runs after a rotation change. The stored points stay as they are, and each upload converts them
// afresh, so a point parameter missing here would keep the old rotation in the shader.
void FacePointDistortion::reapplyPoints() {
    leftEye_.upload();
    rightEye_.upload();
    nose_.upload();
    CentredDistortion::reapplyPoints();
}

const std::vector<FacePointDistortion::Definition>& facePointDefinitions() {
    return kDefinitions;
}

void registerFacePointDistortions(ClassRegistry& registry) {
    for (const auto& definition : kDefinitions) {
        // The factory keeps a reference to the table entry, not a copy. That holds because the
        // table is constant and lives as long as the program; a local copy made in the loop would
        // be gone when the factory ran.
        registry.add(definition.className, "ShaderFilter",
                     [&definition] { return std::make_shared<FacePointDistortion>(definition); });
    }
}

}  // namespace zanvio
