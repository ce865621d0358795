#pragma once

#include <string>

#include "ui/collection_view.h"

namespace zanvio {

// A card of the effect pickers: the effect's picture and name on a framed card with a tick.
class EffectCardCell : public ui::CollectionViewCell {
public:
    // The names the cell's interface file knows its parts by.
    struct OutletNames {
        const char* card;
        const char* picture;
        const char* tick;
        const char* name;
    };

    EffectCardCell(std::string className, const OutletNames& names);

    ui::View card;
    ui::ImageView picture;
    ui::ImageView tick;
    ui::Label name;

    // The highlighted card carries the filled tick and a wider border in the button colour.
    void show(const std::string& displayName, const std::string& imageName, bool selected);
};

class ChooseEffectCollCell : public EffectCardCell {
public:
    ChooseEffectCollCell() : EffectCardCell("ChooseEffectCollCell", {"cameraView", "imgView", "selectEffectImg", "effectNameLbl"}) {}
};

class ChooseFilterCollCell : public EffectCardCell {
public:
    ChooseFilterCollCell() : EffectCardCell("ChooseFilterCollCell", {"mainView", "imgView", "selectedFilterImg", "filterNameLbl"}) {}
};

}  // namespace zanvio
