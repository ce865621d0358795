import QtQuick

// A text of a step, as wide as its column.
ZLabel {
    width: parent ? parent.width : 0
    color: "#1C1C1E"
}
