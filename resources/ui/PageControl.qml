import QtQuick

// A page control outlet: one dot per page, the current one lit.
Row {
    id: dots
    required property var ui
    visible: !ui.hidden
    spacing: 9
    Repeater {
        model: dots.ui.numberOfPages
        delegate: Rectangle {
            required property int index
            width: 8; height: 8; radius: 4
            color: index === dots.ui.currentPage ? dots.ui.currentPageIndicatorTintColor : dots.ui.pageIndicatorTintColor
        }
    }
}
