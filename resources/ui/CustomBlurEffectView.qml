import QtQuick
import Qt5Compat.GraphicalEffects

// A blurred, tinted copy of the view's content under it.
Item {
    id: blur
    required property var ui
    required property Item behind
    anchors.fill: parent
    visible: !ui.hidden

    ShaderEffectSource {
        id: copy
        anchors.fill: parent
        sourceItem: blur.behind
        visible: false
    }
    FastBlur {
        anchors.fill: parent
        source: copy
        radius: Math.min(64, blur.ui.blurRadius * 2)
    }
    Rectangle {
        anchors.fill: parent
        color: blur.ui.colorTint
        opacity: blur.ui.colorTintAlpha
    }
    // Touches stop here, as on a covering view.
    MouseArea { anchors.fill: parent }
}
