import QtQuick
import QtQuick.Window

// The live picture: the newest frame the screen handed over, scaled to fill or fit, and the
// size it is shown at, so the picture is rendered no larger.
Image {
    id: live
    required property var ui
    source: ui.frame
    cache: false
    smooth: true
    fillMode: ui.videoGravity === "resizeAspectFill" ? Image.PreserveAspectCrop : Image.PreserveAspectFit
    visible: !ui.hidden

    function reportSize() {
        // The view may be gone already while its picture is being taken down.
        if (!ui)
            return
        const scale = Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
        ui.shownPixelWidth = Math.round(width * scale)
        ui.shownPixelHeight = Math.round(height * scale)
    }
    onWidthChanged: reportSize()
    onHeightChanged: reportSize()
    Component.onCompleted: reportSize()
}
