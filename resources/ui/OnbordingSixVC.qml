import QtQuick

// Step 6: the odds of going viral, counted up.
MessageStep {
    id: step
    emoji: ""
    // What the texts leave of the step's height goes to the gap and the ring, the ring first, so
    // the whole step shows on short windows too.
    readonly property real free: height - 40 - 3 * 14 - title.height - description.height - odds.height
    readonly property real ring: Math.max(96, Math.min(190, free - 14 - 8))
    StepText { id: title; vc: step.vc; outlet: "lblToGoViral"; fontName: "GeneralSans-Bold"; pointSize: 26 }
    StepText { id: description; vc: step.vc; outlet: "lblGoViralDesc"; pointSize: 16; color: "#3A3A3C" }
    Item { width: 1; height: Math.max(0, Math.min(step.vc.outlets.cnTopOf87Percent.constant / 2, step.free - step.ring - 14)) }
    Rectangle {
        width: step.ring; height: step.ring; radius: step.ring / 2
        color: "white"; border.color: "#FF7A1A"; border.width: 8 * step.ring / 190
        anchors.horizontalCenter: parent.horizontalCenter
        ZLabel {
            vc: step.vc; outlet: "lblPer"
            fontName: "GeneralSans-Bold"; pointSize: 52 * step.ring / 190; color: "#FF7A1A"
            anchors.centerIn: parent
        }
    }
    StepText { id: odds; vc: step.vc; outlet: "lblViralOdds"; pointSize: 18; fontName: "GeneralSans-Semibold"; horizontalAlignment: Text.AlignHCenter }
}
