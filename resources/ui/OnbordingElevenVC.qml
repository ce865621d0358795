import QtQuick

// Step 11: why a rating helps.
MessageStep {
    id: step
    StepText { vc: step.vc; outlet: "lblLeaveRating"; fontName: "GeneralSans-Bold"; pointSize: 26 }
    StepText { vc: step.vc; outlet: "lblLeaveDesc"; pointSize: 16; color: "#3A3A3C" }
    Text {
        text: "★★★★★"; color: "#FFD60A"
        font.pixelSize: Math.min(64, step.vc.outlets.cnHeightOfCenterIcon.constant / 3)
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Repeater {
        model: [["🚀", "lblReachMorePeople"], ["🛠️", "lblKeepImproving"], ["💪", "lblStayMotivated"]]
        delegate: Rectangle {
            required property var modelData
            width: parent.width; height: Math.max(54, reason.implicitHeight + 20); radius: 14
            color: "white"; border.color: "#F9DEC1"
            Text { id: icon; text: modelData[0]; font.pixelSize: 22; x: 14; anchors.verticalCenter: parent.verticalCenter }
            ZLabel {
                id: reason
                vc: step.vc; outlet: modelData[1]; pointSize: 15; color: "#1C1C1E"
                anchors { left: icon.right; leftMargin: 12; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            }
        }
    }
}
