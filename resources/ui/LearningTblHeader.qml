import QtQuick

// The question over a list step.
Item {
    id: header
    required property var vc
    ZLabel {
        vc: header.vc; outlet: "title"
        fontName: "GeneralSans-Bold"; pointSize: 26; color: "#1C1C1E"
        anchors { left: parent.left; right: parent.right; leftMargin: 20; rightMargin: 20; verticalCenter: parent.verticalCenter }
    }
}
