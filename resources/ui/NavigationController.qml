import QtQuick

// A stack's bar: the top screen's title and left button, when the bar is shown.
Item {
    id: stack
    required property var vc
    readonly property var bar: vc.outlets.navigationBar
    anchors { left: parent.left; right: parent.right; top: parent.top }
    height: bar.hidden ? 0 : (bar.prefersLargeTitles ? 116 : 64)
    visible: !bar.hidden

    Rectangle {
        anchors.fill: parent
        color: stack.bar.barTintColor
    }
    Text {
        visible: stack.bar.leftButtonTitle !== ""
        text: stack.bar.leftButtonTitle
        color: stack.bar.tintColor
        font: stack.vc.font("SFProRounded-Semibold", 18)
        anchors { left: parent.left; leftMargin: 16; top: parent.top; topMargin: 24 }
        ZTapArea { vc: stack.vc; action: "leftBarButtonClicked"; anchors.fill: parent; anchors.margins: -10 }
    }
    Text {
        text: stack.bar.title
        // A large title longer than the bar (another language, a narrow window) shrinks to fit.
        width: stack.bar.prefersLargeTitles ? Math.min(implicitWidth, parent.width - 32) : implicitWidth
        fontSizeMode: stack.bar.prefersLargeTitles ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: 18
        color: stack.bar.tintColor
        font: stack.bar.prefersLargeTitles ? stack.vc.font(stack.bar.largeTitleFontName, stack.bar.largeTitleFontSize)
                                           : stack.vc.font(stack.bar.titleFontName, stack.bar.titleFontSize)
        anchors {
            horizontalCenter: stack.bar.prefersLargeTitles ? undefined : parent.horizontalCenter
            left: stack.bar.prefersLargeTitles ? parent.left : undefined
            leftMargin: 16
            bottom: parent.bottom; bottomMargin: 8
        }
    }
}
