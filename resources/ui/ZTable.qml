import QtQuick

// A table outlet: its header view and one row per cell, each drawn from the interface file
// named after its class. A tap selects the row.
ListView {
    id: table
    required property var vc
    required property string outlet
    readonly property var ui: vc.outlets[outlet]

    // Tab reaches the table; the arrows move in it and Enter or Space picks what they reached.
    activeFocusOnTab: true; keyNavigationEnabled: true; highlightFollowsCurrentItem: true
    highlight: SelectionRing { view: table }
    Keys.onReturnPressed: table.vc.select(table.outlet, currentIndex)
    Keys.onSpacePressed: table.vc.select(table.outlet, currentIndex)
    clip: true
    visible: !ui.hidden
    topMargin: ui.contentInsetTop
    boundsBehavior: Flickable.StopAtBounds
    model: ui.numberOfRows

    header: Loader {
        width: table.width
        height: table.ui.sectionHeaderHeight
        Component.onCompleted: {
            const bridge = table.vc.header(table.outlet)
            if (bridge)
                setSource(bridge.className + ".qml", { vc: bridge })
        }
    }

    delegate: Loader {
        required property int index
        width: table.width
        height: table.ui.rowHeight
        Component.onCompleted: {
            const cell = table.vc.cell(table.outlet, index)
            if (cell)
                setSource(cell.className + ".qml", { vc: cell })
        }
        MouseArea {
            anchors.fill: parent
            enabled: table.ui.allowsSelection
            onClicked: table.vc.select(table.outlet, index)
        }
    }
}
