import QtQuick

// Step 6: the odds of going viral, counted up.
MessageStep {
    id: step
    emoji: ""
    StepText { vc: step.vc; outlet: "lblToGoViral"; fontName: "GeneralSans-Bold"; pointSize: 26 }
    StepText { vc: step.vc; outlet: "lblGoViralDesc"; pointSize: 16; color: "#3A3A3C" }
    Item { width: 1; height: step.vc.outlets.cnTopOf87Percent.constant / 2 }
    Rectangle {
        width: 190; height: 190; radius: 95
        color: "white"; border.color: "#FF7A1A"; border.width: 8
        anchors.horizontalCenter: parent.horizontalCenter
        ZLabel {
            vc: step.vc; outlet: "lblPer"
            fontName: "GeneralSans-Bold"; pointSize: 52; color: "#FF7A1A"
            anchors.centerIn: parent
        }
    }
    StepText { vc: step.vc; outlet: "lblViralOdds"; pointSize: 18; fontName: "GeneralSans-Semibold"; horizontalAlignment: Text.AlignHCenter }
}
