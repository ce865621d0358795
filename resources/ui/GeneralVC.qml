import QtQuick

// General settings: sound, following the face, support mails, legal pages, tracking and access answers, the version.
Rectangle {
    id: screen
    required property var vc
    readonly property var o: vc.outlets
    anchors.fill: parent
    color: "#F6F4EF"
    Component.onCompleted: vc.layoutSubviews()

    Item {
        id: back
        width: 44; height: 44
        anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 44 }
        Image { anchors.centerIn: parent; source: "../images/ic_back.png"; width: 24; height: 24 }
        ZTapArea {
            vc: screen.vc; action: "btnBack"
            anchors.fill: parent
            pressAndHoldInterval: 2000
            onPressAndHold: screen.vc.send("doCrashWithSender", "btnGeneral")
        }
    }
    ZLabel {
        id: header
        vc: screen.vc; outlet: "lblGeneralHeader"
        fontName: "GeneralSans-Bold"; pointSize: 32; color: "#1C1C1E"
        anchors { left: parent.left; leftMargin: screen.o.cnLeadingOfGeneral.constant; right: parent.right; top: back.bottom; topMargin: 4 }
    }
    Flickable {
        anchors { left: parent.left; right: parent.right; top: header.bottom; topMargin: 16; bottom: parent.bottom }
        contentHeight: boxes.height + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: boxes
            x: 16; width: parent.width - 32; spacing: 16
            SettingsBox {
                vc: screen.vc; outlet: "stackView"
                SettingsRow {
                    vc: screen.vc; icon: "🔊"; label: "lblSound"; chevron: false
                    ZSwitch { vc: screen.vc; outlet: "mySwitch"; action: "btnSwitchValueChangeWithSender"; anchors.verticalCenter: parent.verticalCenter }
                }
                SettingsRow {
                    vc: screen.vc; icon: "🙂"; label: "lblFollowFace"; subtitle: "lblFollowFaceSubtitle"; chevron: false
                    ZSwitch { vc: screen.vc; outlet: "faceTrackingSwitch"; action: "btnFaceTrackingValueChangeWithSender"; anchors.verticalCenter: parent.verticalCenter }
                }
                SettingsRow { vc: screen.vc; icon: "📷"; label: "lblCamera"; subtitle: "lblCameraName"; button: "btnCamera"; action: "btnGeneralOptionsClickedWithSender" }
                SettingsRow { vc: screen.vc; icon: "🎙️"; label: "lblMicrophone"; subtitle: "lblMicrophoneName"; button: "btnMicrophone"; action: "btnGeneralOptionsClickedWithSender" }
                SettingsRow { vc: screen.vc; icon: "🔔"; label: "lblNotifications"; button: "btnNotifications"; action: "btnGeneralOptionsClickedWithSender" }
                SettingsRow { vc: screen.vc; icon: "🐞"; label: "lblReportBug"; button: "btnReportBug"; action: "btnGeneralOptionsClickedWithSender" }
                SettingsRow { vc: screen.vc; icon: "✉️"; label: "lblContactUs"; button: "btnContactUs"; action: "btnGeneralOptionsClickedWithSender" }
            }
            ZLabel {
                vc: screen.vc; outlet: "lblOther"
                fontName: "GeneralSans-Semibold"; pointSize: 14; color: "#6B6B70"
                x: 4; width: parent.width
            }
            SettingsBox {
                vc: screen.vc; outlet: "viewPrivacy"
                SettingsRow { vc: screen.vc; icon: "🔒"; label: "lblPrivacyPolicy"; button: "btnPrivacyPolicy"; action: "btnGeneralOptionsClickedWithSender" }
                SettingsRow { vc: screen.vc; icon: "📄"; label: "lblTermOfUse"; button: "btnTermsOfUse"; action: "btnGeneralOptionsClickedWithSender" }
                SettingsRow { vc: screen.vc; icon: "🛡️"; label: "lblPrivacyOptions"; button: "btnPrivacyOptions"; action: "btnGeneralOptionsClickedWithSender" }
                SettingsRow { vc: screen.vc; icon: "🎥"; label: "lblPermissions"; button: "btnSystemSettings"; action: "btnGeneralOptionsClickedWithSender" }
            }
            ZLabel {
                vc: screen.vc; outlet: "lblAppVersionValue"
                pointSize: 14; color: "#6B6B70"
                width: parent.width; horizontalAlignment: Text.AlignHCenter
            }
            ZLabel {
                vc: screen.vc; outlet: "lblMadeWithLove"
                pointSize: 14; color: "#6B6B70"
                width: parent.width; horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
