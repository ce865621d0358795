import QtQuick

// A picker card: the effect's picture, its name below, a tick in the corner, a framed card.
Item {
    id: cell
    required property var vc
    required property string cardOutlet
    required property string pictureOutlet
    required property string tickOutlet
    required property string nameOutlet
    readonly property var card: vc.outlets[cardOutlet]

    Rectangle {
        id: frame
        anchors.fill: parent
        color: "white"
        radius: cell.card.cornerRadius
        border.color: cell.card.borderColor
        border.width: cell.card.borderWidth
        clip: true

        Image {
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: name.top; margins: frame.border.width + 6; bottomMargin: 6 }
            source: cell.vc.outlets[cell.pictureOutlet].image
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        ZLabel {
            id: name
            vc: cell.vc; outlet: cell.nameOutlet
            fontName: "GeneralSans-Semibold"; pointSize: 15; color: "#1C1C1E"
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            horizontalAlignment: Text.AlignHCenter
            height: 34
            verticalAlignment: Text.AlignVCenter
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8; bottomMargin: 4 }
        }
        Image {
            source: cell.vc.outlets[cell.tickOutlet].image
            width: 24; height: 24
            sourceSize: Qt.size(72, 72)
            anchors { right: parent.right; top: parent.top; margins: 12 }
        }
    }
}
