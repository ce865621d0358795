import QtQuick

// Step 4: the comedy style the answers point to.
MessageStep {
    id: step
    emoji: "🃏"
    StepText { vc: step.vc; outlet: "lblYourComedyStyle"; fontName: "GeneralSans-Bold"; pointSize: 26 }
    Rectangle {
        width: parent.width; height: box.height + 32; radius: 18; color: "white"; border.color: "#F9DEC1"
        Column {
            id: box
            x: 16; y: 16; width: parent.width - 32; spacing: 8
            StepText { vc: step.vc; outlet: "lblTheWild"; fontName: "GeneralSans-Bold"; pointSize: 22; color: "#FF7A1A" }
            StepText { vc: step.vc; outlet: "lblWildDesc"; pointSize: 16; color: "#3A3A3C" }
        }
    }
}
