import QtQuick

// A step that tells rather than asks: a picture and texts, top to bottom.
Rectangle {
    id: step
    required property var vc
    property string emoji: ""
    property real emojiSize: 96
    default property alias contents: column.data
    color: "#F6F4EF"

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 20
            y: 16
            width: parent.width - 40
            spacing: 14
            Text {
                visible: step.emoji !== ""
                text: step.emoji
                font.pixelSize: step.emojiSize
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }
}
