import QtQuick
import Qt5Compat.GraphicalEffects

// A blurred, tinted copy of the view's content under it.
Item {
    id: blur
    required property var ui
    required property Item behind
    anchors.fill: parent
    visible: !ui.hidden
    // The software renderer has no shader effects: there the tint alone covers, more densely.
    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software

    ShaderEffectSource {
        id: copy
        anchors.fill: parent
        sourceItem: blur.behind
        visible: false
    }
    FastBlur {
        visible: blur.shaders
        anchors.fill: parent
        source: copy
        radius: Math.min(64, blur.ui.blurRadius * 2)
    }
    Rectangle {
        anchors.fill: parent
        color: blur.ui.colorTint
        opacity: blur.shaders ? blur.ui.colorTintAlpha : Math.max(0.85, blur.ui.colorTintAlpha)
    }
    // Touches stop here, as on a covering view.
    MouseArea { anchors.fill: parent }
}
