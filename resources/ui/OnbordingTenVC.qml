import QtQuick

// Step 10: a title typed out.
MessageStep {
    id: step
    emoji: "🌪️"
    emojiSize: 120
    Item { width: 1; height: 30 }
    StepText { vc: step.vc; outlet: "lblTitle"; fontName: "GeneralSans-Semibold"; pointSize: 40; horizontalAlignment: Text.AlignHCenter }
}
