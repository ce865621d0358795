import QtQuick

// A white rounded box of settings rows, bordered as its outlet says.
ZView {
    default property alias rows: column.data
    width: parent ? parent.width : 0
    height: column.height
    color: "white"
    radius: 18
    clip: true
    Column { id: column; width: parent.width }
}
