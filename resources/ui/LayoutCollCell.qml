import QtQuick
import Qt5Compat.GraphicalEffects

// A library tile: the video's thumbnail with rounded corners.
Item {
    id: cell
    required property var vc
    readonly property var ui: vc.outlets.imgLayout

    Image {
        id: thumbnail
        anchors.fill: parent
        source: cell.ui.image
        fillMode: cell.ui.contentMode === "scaleAspectFill" ? Image.PreserveAspectCrop : Image.PreserveAspectFit
        visible: false
    }
    Rectangle {
        id: corners
        anchors.fill: parent
        radius: cell.ui.cornerRadius
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        source: thumbnail
        maskSource: corners
    }
}
