import QtQuick

// A picture that turns without end: one turn of the outlet's angle per period.
Image {
    id: spinner
    required property var ui
    source: ui.image
    fillMode: Image.PreserveAspectFit
    visible: !ui.hidden

    RotationAnimator on rotation {
        from: 0
        to: spinner.ui.turn * 180 / Math.PI
        duration: spinner.ui.secondsPerTurn * 1000
        loops: Animation.Infinite
        running: spinner.ui.animating && spinner.visible
    }
}
