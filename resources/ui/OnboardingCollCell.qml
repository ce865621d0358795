import QtQuick

// A feature page's title and description.
Column {
    id: cell
    required property var vc
    spacing: 6
    ZLabel {
        vc: cell.vc; outlet: "lblTitle"
        fontName: "GeneralSans-Bold"; pointSize: 26; color: "#1C1C1E"
        width: cell.width; horizontalAlignment: Text.AlignHCenter
    }
    ZLabel {
        vc: cell.vc; outlet: "lblDesc"
        pointSize: 15; color: "#3A3A3C"
        width: cell.width; horizontalAlignment: Text.AlignHCenter
    }
}
