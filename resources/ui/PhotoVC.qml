import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects

// The playback screen: the video, its controls, the watermark toggle, save, share and delete.
Rectangle {
    id: screen
    required property var vc
    readonly property var o: vc.outlets
    anchors.fill: parent
    color: o.view.backgroundColor
    Component.onCompleted: vc.layoutSubviews()

    ZView {
        id: header
        vc: screen.vc; outlet: "viewHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
        // After a recording the video reaches up under the header: its home button stays on top.
        z: 1
        Row {
            anchors { left: parent.left; leftMargin: 8; bottom: parent.bottom; bottomMargin: 6 }
            ZButton { vc: screen.vc; outlet: "btnBackOrHome"; action: "btnBack"; color: "transparent"; width: 44 }
            ZButton {
                vc: screen.vc; outlet: "btnAllPhotos"; action: "btnBack"; color: "transparent"
                fontName: "GeneralSans-Bold"; pointSize: 17
            }
        }
        ZView {
            vc: screen.vc; outlet: "viewHeaderLine"
            color: "#E3DFD6"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
        }
    }

    ZView {
        id: video
        vc: screen.vc; outlet: "playerViewContainer"
        color: "#1C1C1E"
        radius: 22
        clip: true
        anchors {
            left: parent.left; right: parent.right; margins: 16
            top: parent.top; topMargin: screen.o.topOfVideo.constant
            bottom: panel.top; bottomMargin: 14
        }

        // The picture and the watermark preview, clipped to the rounded corners where the
        // renderer has shader effects; the software renderer keeps them square.
        Item {
            id: picture
            anchors.fill: parent
            readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software
            layer.enabled: shaders
            layer.effect: OpacityMask { maskSource: corners }

            Image {
                anchors.fill: parent
                source: screen.o.imgMain.image
                fillMode: Image.PreserveAspectCrop
            }
            Image {
                id: frame
                objectName: "playerView"
                anchors.fill: parent
                source: screen.o.playerView.frame
                cache: false
                fillMode: screen.o.playerView.videoGravity === "resizeAspectFill" ? Image.PreserveAspectCrop
                                                                                  : Image.PreserveAspectFit
            }

            // Points on screen per pixel of the picture, as the player fills the view with it;
            // the watermark's size and place are given in the picture's pixels.
            readonly property size pictureSize: frame.status === Image.Ready ? frame.sourceSize : Qt.size(0, 0)
            readonly property real pictureScale: pictureSize.height > 0
                ? (frame.fillMode === Image.PreserveAspectCrop
                   ? Math.max(width / pictureSize.width, height / pictureSize.height)
                   : Math.min(width / pictureSize.width, height / pictureSize.height))
                : 0
            // How far the picture's bottom edge lies below the view's (cropped) or above it (fitted).
            readonly property real pictureOverhang: (pictureSize.height * pictureScale - height) / 2
            readonly property var watermarkBottom: screen.o.bottomOfWatermarkWithCreateAnother.active
                ? screen.o.bottomOfWatermarkWithCreateAnother : screen.o.bottomOfWatermarkWithSuperView

            ZLabel {
                vc: screen.vc; outlet: "lblWaterMark"
                visible: !ui.hidden && picture.pictureScale > 0
                font: screen.vc.font("GeneralSans-Bold", Math.max(1, ui.fontSize * picture.pictureScale))
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.0
                wrapMode: Text.NoWrap
                anchors {
                    horizontalCenter: parent.horizontalCenter
                    bottom: parent.bottom
                    bottomMargin: picture.watermarkBottom.constant * picture.pictureScale - picture.pictureOverhang
                }
            }
        }
        Rectangle {
            id: corners
            anchors.fill: parent
            radius: video.radius
            visible: false
        }
        MouseArea {
            anchors.fill: parent
            enabled: screen.o.gradientImageView.userInteractionEnabled
            onClicked: screen.vc.send("handleTapForPlayerControls")
        }
        ZView {
            vc: screen.vc; outlet: "playerControlContainer"
            color: "transparent"
            anchors.centerIn: parent
            width: 150; height: 66
            Row {
                anchors.centerIn: parent
                spacing: 18
                ZButton { vc: screen.vc; outlet: "btnPlayAction"; action: "btnPlayerActionHandler"; color: "transparent"; iconSize: 56; width: 66; height: 66 }
                ZButton { vc: screen.vc; outlet: "btnRelayAction"; action: "btnRePlayerActionHandler"; color: "transparent"; iconSize: 56; width: 66; height: 66 }
            }
        }
    }

    Column {
        id: panel
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16; bottomMargin: 24 }
        spacing: 12

        Rectangle {
            width: parent.width; height: 52; radius: 16
            color: "white"
            border.color: "#E3DFD6"
            Image {
                source: "../images/ic_watermark.png"
                width: 24; height: 24
                anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
            }
            ZLabel {
                vc: screen.vc; outlet: "lblWaterMarkText"
                fontName: "GeneralSans-Semibold"; pointSize: 16; color: "#1C1C1E"
                anchors { left: parent.left; leftMargin: 48; verticalCenter: parent.verticalCenter }
            }
            SwitchTrack {
                on: screen.o.btnWaterMark.selected
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                ZTapArea { vc: screen.vc; action: "btnWaterMark"; sender: "btnWaterMark"; anchors.fill: parent }
            }
        }

        Row {
            width: parent.width
            spacing: 10
            ZButton {
                vc: screen.vc; outlet: "btnSaveToPhotos"; action: "btnDownloadActions"; titleBesideImage: true
                width: (parent.width - 20) / 3; height: 52; radius: 16; color: "#FF7A1A"; textColor: "white"; pointSize: 15
            }
            ZButton {
                vc: screen.vc; outlet: "btnShare"; action: "btnDownloadActions"; titleBesideImage: true
                width: (parent.width - 20) / 3; height: 52; radius: 16; color: "white"; border.color: "#E3DFD6"; pointSize: 15
            }
            Rectangle {
                width: (parent.width - 20) / 3; height: 52; radius: 16; color: "white"; border.color: "#E3DFD6"
                scale: deletePress.pressed ? 0.95 : 1.0
                Behavior on scale { NumberAnimation { duration: 90 } }
                Image { source: "../images/ic_delete.png"; width: 24; height: 24; anchors.centerIn: parent }
                ZTapArea { id: deletePress; vc: screen.vc; action: "btnDeleteVideo"; anchors.fill: parent }
            }
        }

        ZView {
            vc: screen.vc; outlet: "viewCreateAnother"
            color: "transparent"
            width: parent.width
            height: screen.o.viewCreateAnother.hidden ? 0 : 52
            Row {
                anchors.fill: parent
                spacing: 10
                ZButton {
                    vc: screen.vc; outlet: "btnCreateAnother"; action: "btnCreateAnother"
                    width: (parent.width - 10) / 2; height: 52; radius: 26; color: "#1C1C1E"; textColor: "white"; pointSize: 15
                }
                ZButton {
                    vc: screen.vc; outlet: "btnStartOver"; action: "btnStartOver"
                    width: (parent.width - 10) / 2; height: 52; radius: 26; color: "white"; border.color: "#E3DFD6"; pointSize: 15
                }
            }
        }
    }

    ZView {
        vc: screen.vc; outlet: "viewPreparingCopy"
        anchors.fill: parent
        color: "#661C1C1E"
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width - 64, 280); height: preparing.height + 40; radius: 20
            color: "white"
            Column {
                id: preparing
                anchors { left: parent.left; right: parent.right; margins: 20; verticalCenter: parent.verticalCenter }
                spacing: 12
                BusyIndicator { running: parent.visible; anchors.horizontalCenter: parent.horizontalCenter }
                ZLabel {
                    vc: screen.vc; outlet: "lblPreparingCopy"
                    fontName: "GeneralSans-Semibold"; pointSize: 15; color: "#1C1C1E"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }

    ZView {
        vc: screen.vc; outlet: "viewDelete"
        anchors.fill: parent
        color: "#661C1C1E"
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16; bottomMargin: 30 }
            height: deleteColumn.height + 40
            radius: 24
            color: "white"
            Column {
                id: deleteColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
                spacing: 10
                ZLabel { vc: screen.vc; outlet: "lblDeleteVideo"; fontName: "GeneralSans-Bold"; pointSize: 20; color: "#1C1C1E"; width: parent.width }
                ZLabel { vc: screen.vc; outlet: "lblAreYouSure"; pointSize: 15; color: "#6B6B70"; width: parent.width }
                Row {
                    width: parent.width
                    spacing: 10
                    ZButton { vc: screen.vc; outlet: "btnCancel"; action: "btnCancel"; width: (parent.width - 10) / 2; height: 50; radius: 25; color: "#EFEDE8" }
                    ZButton { vc: screen.vc; outlet: "btnDelete"; action: "btnDelete"; width: (parent.width - 10) / 2; height: 50; radius: 25; color: "#E5483B"; textColor: "white" }
                }
            }
        }
    }
}
