import QtQuick

// A dialog over everything: title, message and one or two buttons.
Rectangle {
    id: alert
    required property var vc
    anchors.fill: parent
    color: "#661C1C1E"
    MouseArea { anchors.fill: parent }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 300)
        height: column.height + 32
        radius: 18
        color: "white"
        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 12
            ZLabel {
                vc: alert.vc; outlet: "lblTitle"
                fontName: "GeneralSans-Bold"; pointSize: 18; color: "#1C1C1E"
                width: parent.width; horizontalAlignment: Text.AlignHCenter
            }
            ZLabel {
                vc: alert.vc; outlet: "lblMessage"
                pointSize: 15; color: "#3A3A3C"
                width: parent.width; horizontalAlignment: Text.AlignHCenter
            }
            Row {
                id: buttons
                width: parent.width
                spacing: 10
                readonly property bool single: alert.vc.outlets.btnSecond.hidden
                ZButton {
                    vc: alert.vc; outlet: "btnFirst"; action: "btnActionWithSender"
                    width: buttons.single ? buttons.width : (buttons.width - buttons.spacing) / 2; height: 46
                    color: buttons.single ? "#FF7A1A" : "#EFEDE8"; radius: 23
                    textColor: buttons.single ? "white" : "#1C1C1E"; pointSize: 16
                }
                ZButton {
                    vc: alert.vc; outlet: "btnSecond"; action: "btnActionWithSender"
                    width: (buttons.width - buttons.spacing) / 2; height: 46
                    color: "#FF7A1A"; radius: 23; textColor: "white"; pointSize: 16
                }
            }
        }
    }
}
