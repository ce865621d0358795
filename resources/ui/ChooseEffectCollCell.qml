import QtQuick

EffectCard {
    cardOutlet: "cameraView"
    pictureOutlet: "imgView"
    tickOutlet: "selectEffectImg"
    nameOutlet: "effectNameLbl"
}
