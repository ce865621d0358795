#pragma once

#include <memory>
#include <random>
#include <vector>

#include "gpu/filter_parameter.h"
#include "gpu/filters/crop_filter.h"
#include "gpu/filters/edge_detection_filter.h"
#include "gpu/filters/paired_reads_blur.h"
#include "gpu/filters/pixellation_filter.h"
#include "gpu/filters/toon_filter.h"
#include "gpu/two_pass_filter.h"

namespace zanvio {

class ClassRegistry;

// A strong blur, vertical then horizontal: larger sizes take more samples, the listed weights
// stretched over them. A filter keeps the samples of the size it is made with (at most seven a
// side); a larger size later spreads them over its wider reach. A sample between two texels
// splits its weight between them as a linear-filtered read would, and both passes read the
// texels: whole where the program has a read for each, else in runs.
class StrongBlurFilter : public PairedReadsBlur {
public:
    explicit StrongBlurFilter(double size = 1.0);

    void setBlurSize(double size);
    double blurSize() const { return blurSize_; }

private:
    double blurSize_ = 0.0;
    int compiledSidePoints_;
};

// Film grain: a per-pixel grey hash laid over the picture with the overlay blend, a fresh grain
// every frame.
class NoiseFilter : public ShaderFilter {
public:
    NoiseFilter();

    // The grain is replaced on the processing queue after every frame, so both run there.
    void setRandom(double random);
    double random() const;

    // Draws, passes the frame on, then draws the next grain.
    void newFrameReady(MediaTime time, int index) override;

private:
    FilterParameter<double> random_{*this, "random", 0.5};
    std::mt19937 generator_{std::random_device{}()};
};

// A Gaussian blur of half a pixel with the toon drawn on it.
class MugSmoothToonEffect : public SmoothToonFilter {
public:
    MugSmoothToonEffect();

    void setBlurSize(double radiusInPixels) { setBlurRadiusInPixels(radiusInPixels); }
    double blurSize() const { return blurRadiusInPixels(); }
};

// A pencil sketch: black lines where the luminance has edges, white elsewhere.
class MugSketchEffect : public EdgeDetectionFilter {
public:
    MugSketchEffect();
};

// Polka dots: each cell a round dot in the colour of its centre, black around it.
class MugPolkaDotFilter : public PixellationFilter {
public:
    MugPolkaDotFilter();

    void setDotScaling(double scaling) { dotScaling_.set(scaling); }
    double dotScaling() const { return dotScaling_.get(); }

private:
    FilterParameter<double> dotScaling_{*this, "dotScaling", 0.9};
};

// The whole frame, and every target it is connected to is told its input turns by code 5.
class ZedCropFilter : public CropFilter {
public:
    using FrameSource::addTarget;
    void addTarget(const std::shared_ptr<FrameTarget>& target, int index) override;
};

// A soft five-tap Gaussian in two passes, its taps a blur size apart times 1.38 and 3.23: each
// tap between two texels is read as those two.
class MugWoozyEffect : public PairedReadsBlur {
public:
    MugWoozyEffect();

    void setBlurSize(double size);
    double blurSize() const { return blurSize_; }
    void setBlurPasses(int passes) { blurPasses_ = passes; }
    int blurPasses() const { return blurPasses_; }

private:
    double blurSize_ = 0.0;
    int blurPasses_ = 1;
};

void registerSpecialFilters(ClassRegistry& registry);

}  // namespace zanvio
