import QtQuick

// A step made of a question and a list.
Rectangle {
    id: step
    required property var vc
    color: "#F6F4EF"
    ZTable {
        vc: step.vc; outlet: "tblList"
        anchors.fill: parent
    }
}
