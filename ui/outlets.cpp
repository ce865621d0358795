/*
 * Fills each outlet's list of named properties and carries out the calls that change views.
 * Constructors expose members by address under the names that property looks up, which is why the
 * list is valid only for the object that built it. Subviews are not a property, so changes to them
 * are announced through the subviewsChanged counter.
 */
#include "ui/outlets.h"

#include <algorithm>
#include <iterator>

#include "base/main_queue.h"

namespace zanvio::ui {

// Base constructors expose their members first, so if a subclass reused a name, the base's
// property would be the one found.
PropertyBase* Outlet::property(const std::string& name) const {
    for (const auto& [propertyName, property] : properties_) {
        if (propertyName == name) {
            return property;
        }
    }
    return nullptr;
}

View::View(std::string kind) : Outlet(std::move(kind)) {
    expose("hidden", hidden);
    expose("alpha", alpha);
    expose("backgroundColor", backgroundColor);
    expose("borderColor", borderColor);
    expose("borderWidth", borderWidth);
    expose("cornerRadius", cornerRadius);
    expose("userInteractionEnabled", userInteractionEnabled);
    expose("tag", tag);
    expose("transitionDuration", transitionDuration);
    expose("subviewsChanged", subviewsChanged);
    expose("translationX", translationX);
    expose("transitionCurve", transitionCurve);
    expose("boundsWidth", boundsWidth);
    expose("boundsHeight", boundsHeight);
    expose("frameX", frameX);
    expose("frameY", frameY);
    expose("frameWidth", frameWidth);
    expose("frameHeight", frameHeight);
}

void View::setFrame(const Rect& rect) {
    setOrigin(rect.x, rect.y);
    setSize(rect.width, rect.height);
}

void View::setOrigin(double x, double y) {
    frameX.set(x);
    frameY.set(y);
}

void View::setSize(double width, double height) {
    frameWidth.set(width);
    frameHeight.set(height);
}

void View::addSubview(std::shared_ptr<View> subview) {
    subviews_.push_back(std::move(subview));
    // Raised after the list has changed, so whoever reacts to the counter finds the new subview in
    // place.
    subviewsChanged.set(subviewsChanged + 1);
}

void View::addSubviews(std::vector<std::shared_ptr<View>> added) {
    if (added.empty()) {
        return;
    }
    std::move(added.begin(), added.end(), std::back_inserter(subviews_));
    // One raise for the whole batch: three views added here take the counter from 4 to 5, not to
    // 7.
    subviewsChanged.set(subviewsChanged + 1);
}

void View::removeSubview(const View& subview) {
    // Compares addresses only. The list may have held the last owner, so the subview must not be
    // used after this.
    std::erase_if(subviews_, [&subview](const auto& candidate) { return candidate.get() == &subview; });
    subviewsChanged.set(subviewsChanged + 1);
}

void View::removeAllSubviews() {
    if (subviews_.empty()) {
        return;
    }
    subviews_.clear();
    subviewsChanged.set(subviewsChanged + 1);
}

View* View::viewWithTag(int wantedTag) {
    // Tags start at 0, so a search for 0 returns this view itself unless it was given another tag.
    if (tag == wantedTag) {
        return this;
    }
    for (const auto& subview : subviews_) {
        if (View* found = subview->viewWithTag(wantedTag)) {
            return found;
        }
    }
    return nullptr;
}

void View::transition(double seconds, const std::function<void()>& changes, std::function<void()> completion) {
    // Set before the changes, so the duration is already there when the new values reach the
    // drawing side.
    transitionDuration.set(seconds);
    changes();
    if (completion) {
        // Nothing here cancels the completion if this view goes away first, so what it captures
        // must last until then.
        MainQueue::shared().asyncAfter(seconds, std::move(completion));
    }
}

// Both Label constructors call this, so a TextField offers the text properties too, under its own
// kind.
void Label::exposeText() {
    expose("text", text);
    expose("textColor", textColor);
    expose("fontName", fontName);
    expose("fontSize", fontSize);
    expose("lineSpacing", lineSpacing);
    expose("richText", richText);
}

Button::Button() : View("Button") {
    expose("title", title);
    expose("selectedTitle", selectedTitle);
    expose("image", image);
    expose("selectedImage", selectedImage);
    expose("selected", selected);
    expose("enabled", enabled);
    expose("fontName", fontName);
    expose("fontSize", fontSize);
}

void Button::setTitleForAllStates(const std::string& text) {
    title.set(text);
    selectedTitle.set(text);
}

void Button::setImageForAllStates(const ImageRef& picture) {
    image.set(picture);
    selectedImage.set(picture);
}

bool Button::handleButtonTouchEventWithSender() {
    // False tells the caller that no closure is set and the tap is still unhandled.
    if (!tapAction_) {
        return false;
    }
    // A copy: the closure may replace itself.
    auto action = tapAction_;
    action(*this);
    return true;
}

CustomBlurEffectView::CustomBlurEffectView(double radius, Color tint, double tintAlpha)
    : View("CustomBlurEffectView"), blurRadius(radius), colorTint(tint), colorTintAlpha(tintAlpha) {
    expose("blurRadius", blurRadius);
    expose("colorTint", colorTint);
    expose("colorTintAlpha", colorTintAlpha);
}

}  // namespace zanvio::ui
