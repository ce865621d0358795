import QtQuick

// A feature page's title and description.
Item {
    id: cell
    required property var vc
    Column {
        x: 24
        width: cell.width - 48
        spacing: 6
        ZLabel {
            vc: cell.vc; outlet: "lblTitle"
            fontName: "GeneralSans-Bold"; pointSize: 26; color: "#1C1C1E"
            width: parent.width; horizontalAlignment: Text.AlignHCenter
        }
        ZLabel {
            vc: cell.vc; outlet: "lblDesc"
            pointSize: 15; color: "#3A3A3C"
            width: parent.width; horizontalAlignment: Text.AlignHCenter
        }
    }
}
