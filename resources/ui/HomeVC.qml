import QtQuick
import Qt5Compat.GraphicalEffects

// The home screen: the library grid or its empty state, and the create button.
Rectangle {
    id: screen
    required property var vc
    anchors.fill: parent
    color: vc.outlets.view.backgroundColor
    Component.onCompleted: vc.layoutSubviews()

    ZLabel {
        vc: screen.vc; outlet: "lblMyLibrary"
        fontName: "GeneralSans-Bold"; pointSize: 32; color: "#1C1C1E"
        // Longer titles (other languages) shrink to stay clear of the buttons.
        wrapMode: Text.NoWrap
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 18
        // One line as tall as its font, so a shrunk title stays centred on the buttons.
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1.0
        height: 44
        verticalAlignment: Text.AlignVCenter
        anchors { left: parent.left; leftMargin: 20; right: headerButtons.left; rightMargin: 8; verticalCenter: headerButtons.verticalCenter }
    }

    Row {
        id: headerButtons
        anchors { right: parent.right; rightMargin: 12; top: parent.top; topMargin: 58 }
        spacing: 4
        Image {
            source: "../images/img_pranklet_promo.png"
            // Narrower on small phones, so the title keeps its room.
            width: Math.min(120, Math.round(screen.width * 0.3)); height: width * 0.3
            anchors.verticalCenter: parent.verticalCenter
            scale: promoPress.pressed ? 0.95 : 1.0
            Behavior on scale { NumberAnimation { duration: 90 } }
            ZTapArea { id: promoPress; vc: screen.vc; action: "btnPrankletWithSender"; anchors.fill: parent }
        }
        Image {
            source: "../images/ic_settings.png"
            width: 44; height: 44; fillMode: Image.Pad
            sourceSize: Qt.size(24, 24)
            scale: settingsPress.pressed ? 0.9 : 1.0
            Behavior on scale { NumberAnimation { duration: 90 } }
            ZTapArea { id: settingsPress; vc: screen.vc; action: "btnSettingsWithSender"; anchors.fill: parent }
        }
    }

    ZView {
        id: library
        vc: screen.vc; outlet: "viewMyLibrary"
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 120; bottom: parent.bottom }

        // The grid reports the row it lays tiles out in; the model answers with the tile size,
        // the column count and the spacing that puts the outer tiles on the row's edges.
        Item {
            id: row
            anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
            onWidthChanged: screen.vc.outlets.collPhotos.width = width
            Component.onCompleted: screen.vc.outlets.collPhotos.width = width

            GridView {
                id: grid
                readonly property var ui: screen.vc.outlets.collPhotos
                // The model's tiles are a third of the row; on a wide window that makes strips, so
                // a tile is never wider than it is high and more columns share the row.
                readonly property real tileWidth: Math.min(ui.itemWidth, ui.itemHeight)
                readonly property int columns: tileWidth > 0
                    ? Math.max(1, Math.floor((row.width + ui.minimumInteritemSpacing) / (tileWidth + ui.minimumInteritemSpacing))) : 1
                readonly property real spacing: columns > 1 ? (row.width - columns * tileWidth) / (columns - 1) : 0
                readonly property var vc: screen.vc
                readonly property string outlet: "collPhotos"
                // Tab reaches the library; the arrows move in it and Enter or Space picks what they reached.
                activeFocusOnTab: true; keyNavigationEnabled: true; highlightFollowsCurrentItem: true
                highlight: SelectionRing { view: grid }
                Keys.onReturnPressed: screen.vc.select("collPhotos", currentIndex)
                Keys.onSpacePressed: screen.vc.select("collPhotos", currentIndex)

                // One spacing wider than the row, so the last column's cell ends on its edge.
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                width: parent.width + spacing
                clip: true
                cellWidth: tileWidth + spacing
                cellHeight: ui.itemHeight + ui.minimumLineSpacing
                // Room under the last row, so it scrolls clear of the create button.
                bottomMargin: ui.contentInsetBottom
                boundsBehavior: ui.alwaysBounceVertical ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                model: ui.numberOfItems

                Connections {
                    target: screen.vc.outlets.collPhotos
                    function onReloadCountChanged() {
                        grid.model = 0
                        grid.model = Qt.binding(function() { return grid.ui.numberOfItems })
                    }
                }

                delegate: Loader {
                    id: tile
                    required property int index
                    width: grid.tileWidth
                    height: grid.ui.itemHeight
                    scale: tilePress.pressed ? 0.96 : 1.0
                    Behavior on scale { NumberAnimation { duration: 90 } }
                    Component.onCompleted: {
                        const cell = screen.vc.cell("collPhotos", index)
                        if (cell)
                            setSource(cell.className + ".qml", { vc: cell })
                    }
                    MouseArea {
                        id: tilePress
                        anchors.fill: parent
                        onClicked: screen.vc.select("collPhotos", tile.index)
                    }
                }
            }
        }
    }

    ZView {
        vc: screen.vc; outlet: "viewNoVideos"
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; verticalCenterOffset: -40 }
        height: emptyColumn.height
        Column {
            id: emptyColumn
            width: parent.width
            spacing: 14
            Image {
                source: "../images/img_empty_library.png"
                width: 220; height: 160
                anchors.horizontalCenter: parent.horizontalCenter
            }
            ZLabel {
                vc: screen.vc; outlet: "lblNoVideosFound"
                fontName: "GeneralSans-Bold"; pointSize: 22; color: "#1C1C1E"
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                anchors.horizontalCenter: parent.horizontalCenter
            }
            ZLabel {
                vc: screen.vc; outlet: "lblHomeDesc"
                pointSize: 15; color: "#6B6B70"
                width: parent.width - 64
                horizontalAlignment: Text.AlignHCenter
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }

    ZButton {
        vc: screen.vc; outlet: "btnCreateVideo"; action: "btnCreateVideoWithSender"
        color: "#FF7A1A"; radius: 28; textColor: "white"; pointSize: 18
        height: 56
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; bottomMargin: 34 }
    }

    ZView {
        vc: screen.vc; outlet: "viewCameraPermission"
        anchors.fill: parent
        color: "#991C1C1E"
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16; bottomMargin: 30 }
            height: panel.height + 40
            radius: 24
            color: "white"
            Column {
                id: panel
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
                spacing: 16
                Image {
                    source: "../images/img_camera_permission.png"
                    width: 96; height: 96
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                ZLabel {
                    vc: screen.vc; outlet: "lblCameraPermissionText"
                    pointSize: 16; color: "#1C1C1E"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                }
                ZButton {
                    vc: screen.vc; outlet: "btnOkay"; action: "btnOkayWithSender"
                    color: "#FF7A1A"; radius: 24; textColor: "white"
                    width: parent.width; height: 50
                }
            }
        }
    }
}
