import QtQuick

// A picker screen: title, a two-column grid of effect cards, and Next over a light backdrop.
Rectangle {
    id: screen
    required property var vc
    required property string titleOutlet
    required property string gridOutlet
    // The grid's section inset above the first row.
    property real topInset: 16
    anchors.fill: parent
    color: "#F6F4EF"
    Component.onCompleted: vc.layoutSubviews()

    Image {
        id: back
        source: "../images/ic_back.png"
        width: 44; height: 44; fillMode: Image.Pad
        sourceSize: Qt.size(24, 24)
        anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 48 }
        ZTapArea { vc: screen.vc; action: "btnBack"; anchors.fill: parent }
    }
    ZLabel {
        vc: screen.vc; outlet: screen.titleOutlet
        fontName: "GeneralSans-Bold"; pointSize: 28; color: "#1C1C1E"
        wrapMode: Text.NoWrap
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 16
        height: 40
        verticalAlignment: Text.AlignVCenter
        anchors { left: back.right; leftMargin: 4; right: parent.right; rightMargin: 20; verticalCenter: back.verticalCenter }
    }

    GridView {
        id: grid
        readonly property var ui: screen.vc.outlets[screen.gridOutlet]
        readonly property var vc: screen.vc
        readonly property string outlet: screen.gridOutlet
        // Tab reaches the grid; the arrows move among its tiles and Enter or Space picks one.
        activeFocusOnTab: true; keyNavigationEnabled: true; highlightFollowsCurrentItem: true
        highlight: SelectionRing { view: grid }
        Keys.onReturnPressed: screen.vc.select(screen.gridOutlet, currentIndex)
        Keys.onSpacePressed: screen.vc.select(screen.gridOutlet, currentIndex)
        anchors { left: parent.left; right: parent.right; top: back.bottom; topMargin: 8; bottom: parent.bottom }
        // The cell's own right gap is the right inset.
        leftMargin: 16
        topMargin: screen.topInset
        bottomMargin: ui.contentInsetBottom
        clip: true
        cellWidth: ui.itemWidth + 16
        cellHeight: ui.itemHeight + 16
        model: ui.numberOfItems
        onWidthChanged: screen.vc.outlets[screen.gridOutlet].width = width
        Component.onCompleted: screen.vc.outlets[screen.gridOutlet].width = width

        Connections {
            target: grid.ui
            function onReloadCountChanged() {
                const keep = grid.contentY
                grid.model = 0
                grid.model = Qt.binding(function() { return grid.ui.numberOfItems })
                grid.contentY = keep
            }
        }

        delegate: Loader {
            required property int index
            width: grid.ui.itemWidth
            height: grid.ui.itemHeight
            Component.onCompleted: {
                const cell = screen.vc.cell(screen.gridOutlet, index)
                if (cell)
                    setSource(cell.className + ".qml", { vc: cell })
            }
            MouseArea { anchors.fill: parent; onClicked: screen.vc.select(screen.gridOutlet, index) }
        }
    }

    ZView {
        vc: screen.vc; outlet: "viewBlur"
        color: "transparent"
        height: 110
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
    }
    ZButton {
        vc: screen.vc; outlet: "btnNext"; action: "btnNextAction"
        color: "#FF7A1A"; radius: 28; textColor: "white"; pointSize: 18
        height: 56
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; bottomMargin: 34 }
    }
}
