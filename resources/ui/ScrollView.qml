import QtQuick

// A scroll view outlet: its subviews on a content area that scrolls sideways. When a drag ends
// the screen decides where it comes to rest (a paged one on a whole page) and the content glides there.
Flickable {
    id: scroller
    required property var vc
    required property string outlet
    readonly property var ui: vc.outlets[outlet]
    readonly property real restingX: ui.contentOffsetX

    visible: !ui.hidden
    clip: true
    contentWidth: Math.max(width, ui.contentWidth)
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds

    function reportSize() {
        ui.boundsWidth = width
        ui.boundsHeight = height
    }
    onWidthChanged: reportSize()
    onHeightChanged: reportSize()
    Component.onCompleted: { reportSize(); contentX = restingX }
    onRestingXChanged: glide()
    onDragEnded: {
        cancelFlick()
        vc.scrolled(outlet, contentX)
        glide()
    }

    function glide() {
        settle.to = restingX
        settle.restart()
    }
    NumberAnimation { id: settle; target: scroller; property: "contentX"; duration: 220; easing.type: Easing.OutCubic }

    Item {
        width: scroller.contentWidth
        height: scroller.contentHeight
        ZSubviews { vc: scroller.vc; outlet: scroller.outlet }
    }
}
