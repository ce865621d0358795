import QtQuick

// A grid tile: the effect live on the camera, its name on a strip along the bottom.
Rectangle {
    id: tile
    required property var vc
    readonly property var o: vc.outlets
    anchors.fill: parent
    color: "#2C2C2E"
    radius: 10
    clip: true
    // The effect in use wears a frame, drawn over the live picture.
    Rectangle {
        z: 2
        anchors.fill: parent
        radius: parent.radius
        color: "transparent"
        border.color: tile.o.view.borderColor
        border.width: tile.o.view.borderWidth
    }

    Item {
        anchors.fill: parent
        ZSubviews { vc: tile.vc; outlet: "cameraFilterView" }
        MouseArea {
            anchors.fill: parent
            enabled: tile.o.cameraFilterView.userInteractionEnabled
            onClicked: tile.vc.send("tap", "cameraFilterView")
        }
    }
    Rectangle {
        color: "#B31C1C1E"
        height: 34
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        ZLabel {
            vc: tile.vc; outlet: "lblFilterName"
            fontName: "GeneralSans-Semibold"; pointSize: 15; color: "white"
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
        }
    }
}
