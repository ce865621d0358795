/*
 * Binds a card's four parts to the names its interface file uses, then dresses them for one entry
 * at a time. A reused cell still holds its previous look, so show sets both the selected and the
 * unselected state in full.
 */
#include "capture/screens/effect_card_cell.h"

namespace zanvio {

EffectCardCell::EffectCardCell(std::string className, const OutletNames& names)
    : ui::CollectionViewCell(std::move(className)) {
    registerOutlet(names.card, card);
    registerOutlet(names.picture, picture);
    registerOutlet(names.tick, tick);
    registerOutlet(names.name, name);
    picture.contentMode.set("scaleAspectFill");
    card.cornerRadius.set(16.0);
}

void EffectCardCell::show(const std::string& displayName, const std::string& imageName, bool selected) {
    name.text.set(displayName);
    // An empty name clears the picture left by an earlier entry.
    picture.image.set(imageName.empty() ? ui::ImageRef{} : ui::ImageRef::named(imageName));
    tick.image.set(ui::ImageRef::named(selected ? "ic_selected_btn" : "ic_unselected_btn"));
    card.borderWidth.set(selected ? 2.0 : 1.0);
    card.borderColor.set(Color::named(selected ? "AppButton" : "AppBorder"));
    card.cornerRadius.set(16.0);
}

}  // namespace zanvio
