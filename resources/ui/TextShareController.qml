import QtQuick

// The share sheet for a text: copy it or mail it.
Rectangle {
    id: sheet
    required property var vc
    anchors.fill: parent
    color: "#661C1C1E"
    MouseArea { anchors.fill: parent; onClicked: sheet.vc.send("close") }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: column.height + 48
        radius: 24
        color: "white"
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 12
            ZLabel { vc: sheet.vc; outlet: "lblTitle"; width: parent.width; fontName: "GeneralSans-Bold"; pointSize: 18; color: "#1C1C1E" }
            ZLabel { vc: sheet.vc; outlet: "lblText"; width: parent.width; pointSize: 14; color: "#3A3A3C" }
            ZButton { vc: sheet.vc; outlet: "btnCopy"; action: "copyText"; width: parent.width; height: 50; color: "#FF7A1A"; radius: 25; textColor: "white" }
            ZButton { vc: sheet.vc; outlet: "btnMail"; action: "mailText"; width: parent.width; height: 50; color: "#EFEDE8"; radius: 25 }
            ZButton { vc: sheet.vc; outlet: "btnClose"; action: "close"; width: parent.width; height: 44; color: "transparent" }
        }
    }
}
