import QtQuick
import Qt5Compat.GraphicalEffects

// A library tile: the video's thumbnail with rounded corners.
Item {
    id: cell
    required property var vc
    readonly property var ui: vc.outlets.imgLayout
    // The software renderer has no shader effects: there the corners stay square.
    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software

    Image {
        id: thumbnail
        anchors.fill: parent
        source: cell.ui.image
        fillMode: cell.ui.contentMode === "scaleAspectFill" ? Image.PreserveAspectCrop : Image.PreserveAspectFit
        visible: !cell.shaders
    }
    Rectangle {
        id: corners
        anchors.fill: parent
        radius: cell.ui.cornerRadius
        visible: false
    }
    OpacityMask {
        visible: cell.shaders
        anchors.fill: parent
        source: thumbnail
        maskSource: corners
    }
}
