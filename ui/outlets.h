#pragma once

// The screens' outlets: small bags of observable properties that the interface files bind to.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "ui/property.h"

namespace zanvio::ui {

// A named set of properties the drawing side can read, write and watch.
class Outlet {
public:
    virtual ~Outlet() = default;
    Outlet(const Outlet&) = delete;
    Outlet& operator=(const Outlet&) = delete;

    // The interface-file kind that draws it ("View", "Label", "Button", ...).
    const std::string& kind() const { return kind_; }
    const std::vector<std::pair<std::string, PropertyBase*>>& properties() const { return properties_; }
    PropertyBase* property(const std::string& name) const;

protected:
    explicit Outlet(std::string kind) : kind_(std::move(kind)) {}
    void expose(std::string name, PropertyBase& property) { properties_.emplace_back(std::move(name), &property); }

private:
    std::string kind_;
    std::vector<std::pair<std::string, PropertyBase*>> properties_;
};

// A view's place in its parent's coordinates, in points.
struct Rect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    bool operator==(const Rect&) const = default;
};

// A rectangle on screen with the look every view shares.
class View : public Outlet {
public:
    View() : View("View") {}

    Property<bool> hidden{false};
    Property<double> alpha{1.0};
    Property<Color> backgroundColor{Color::clear()};
    Property<Color> borderColor{Color::clear()};
    Property<double> borderWidth{0.0};
    Property<double> cornerRadius{0.0};
    Property<bool> userInteractionEnabled{true};
    Property<int> tag{0};
    // How long the drawing side takes to show the next changes (a cross-dissolve).
    Property<double> transitionDuration{0.0};
    // Raised each time a subview is added or removed.
    Property<int> subviewsChanged{0};
    // Moves the view sideways from where its interface file puts it, in points.
    Property<double> translationX{0.0};
    // The easing of the next changes: "easeInOut", "easeIn", "easeOut" or "linear".
    Property<std::string> transitionCurve{"easeInOut"};
    // Written by the drawing side whenever the view's size changes.
    Property<double> boundsWidth{0.0};
    Property<double> boundsHeight{0.0};
    // An explicit place in the parent; a view without a width is placed by its interface file.
    Property<double> frameX{0.0};
    Property<double> frameY{0.0};
    Property<double> frameWidth{0.0};
    Property<double> frameHeight{0.0};

    Rect frame() const { return {frameX, frameY, frameWidth, frameHeight}; }
    void setFrame(const Rect& rect);
    void setOrigin(double x, double y);
    void setSize(double width, double height);

    void addSubview(std::shared_ptr<View> subview);
    // Adds many at once, so the drawing side lays them out once.
    void addSubviews(std::vector<std::shared_ptr<View>> added);
    void removeSubview(const View& subview);
    void removeAllSubviews();
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // This view or the first subview, depth first, with the tag.
    View* viewWithTag(int wantedTag);

    // Applies changes at once, lets the drawing side dissolve them over the duration, and
    // runs the completion on the main queue when the duration has passed.
    void transition(double seconds, const std::function<void()>& changes, std::function<void()> completion = {});

protected:
    explicit View(std::string kind);

private:
    std::vector<std::shared_ptr<View>> subviews_;
};

// Line spacing and size of the text follow the generic text views' rules.
class Label : public View {
public:
    Label() : View("Label") { exposeText(); }

    Property<std::string> text;
    Property<Color> textColor{Color::black()};
    Property<std::string> fontName;
    Property<double> fontSize{17.0};
    // Extra space between lines, set from the interface file; 0 keeps the font's own.
    Property<double> lineSpacing{0.0};
    // Text with styled ranges, as markup (see ui/attributed_string.h); empty shows text.
    Property<std::string> richText;

protected:
    explicit Label(std::string kind) : View(std::move(kind)) { exposeText(); }

private:
    void exposeText();
};

class TextField : public Label {
public:
    TextField() : Label("TextField") { expose("placeholder", placeholder); }
    Property<std::string> placeholder;
};

// The keys a button answers to without a pointer: Escape for a back or close button, Enter for
// a screen's main button or an alert's preferred one, Space for the capture screen's record button.
enum class KeyEquivalent : unsigned { escape = 1U, enter = 2U, space = 4U };

class Button : public View {
public:
    Button();

    Property<std::string> title;
    Property<std::string> selectedTitle;
    Property<ImageRef> image;
    Property<ImageRef> selectedImage;
    Property<bool> selected{false};
    Property<bool> enabled{true};
    Property<std::string> fontName;
    Property<double> fontSize{17.0};

    // The same title (or image) for the normal and the selected state.
    void setTitleForAllStates(const std::string& text);
    void setImageForAllStates(const ImageRef& picture);

    // A closure run with the button on every tap, instead of a screen action.
    void setTapAction(std::function<void(Button&)> action) { tapAction_ = std::move(action); }
    // A tap from the drawing side: true when a closure took it.
    bool handleButtonTouchEventWithSender();

    void setKeyEquivalent(KeyEquivalent key, bool answers = true) {
        keyEquivalents_ = answers ? keyEquivalents_ | static_cast<unsigned>(key) : keyEquivalents_ & ~static_cast<unsigned>(key);
    }
    bool answersKey(KeyEquivalent key) const { return (keyEquivalents_ & static_cast<unsigned>(key)) != 0; }

private:
    std::function<void(Button&)> tapAction_;
    unsigned keyEquivalents_ = 0;
};

class ImageView : public View {
public:
    ImageView() : View("ImageView") {
        expose("image", image);
        expose("contentMode", contentMode);
    }
    Property<ImageRef> image;
    // "scaleAspectFill", "scaleAspectFit" or "scaleToFill".
    Property<std::string> contentMode{"scaleAspectFit"};
};

// Where a movie player's pictures appear.
class PlayerView : public View {
public:
    PlayerView() : View("PlayerView") {
        expose("frame", frame);
        expose("videoGravity", videoGravity);
    }
    Property<ImageRef> frame;
    // "resizeAspectFill" or "resizeAspect".
    Property<std::string> videoGravity{"resizeAspect"};
};

// A view that shows a blurred, tinted copy of what lies behind it.
class CustomBlurEffectView : public View {
public:
    CustomBlurEffectView(double radius, Color tint, double tintAlpha);
    Property<double> blurRadius{0.0};
    Property<Color> colorTint{Color::clear()};
    Property<double> colorTintAlpha{0.0};
};

// A layout constraint of an interface file whose constant or activity the screen changes.
class LayoutConstraint : public Outlet {
public:
    explicit LayoutConstraint(double initialConstant = 0.0, bool initiallyActive = true)
        : Outlet("LayoutConstraint"), constant(initialConstant), active(initiallyActive) {
        expose("constant", constant);
        expose("active", active);
        expose("transitionDuration", transitionDuration);
        expose("transitionCurve", transitionCurve);
    }
    Property<double> constant;
    Property<bool> active;
    // How long the drawing side takes to follow the next change of the constant, and its easing.
    Property<double> transitionDuration{0.0};
    Property<std::string> transitionCurve{"easeInOut"};
};

}  // namespace zanvio::ui
