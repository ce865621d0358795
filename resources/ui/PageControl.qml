import QtQuick

// A page control outlet: one dot per page, the current one lit.
Row {
    id: dots
    required property var ui
    // Many pages close the dots up so the row keeps within this width.
    property real maximumWidth: 1e6
    visible: !ui.hidden
    spacing: ui.numberOfPages > 1 ? Math.max(3, Math.min(9, (maximumWidth - ui.numberOfPages * 8) / (ui.numberOfPages - 1))) : 0
    Repeater {
        model: dots.ui.numberOfPages
        delegate: Rectangle {
            required property int index
            width: 8; height: 8; radius: 4
            color: index === dots.ui.currentPage ? dots.ui.currentPageIndicatorTintColor : dots.ui.pageIndicatorTintColor
        }
    }
}
