.pragma library
// The easing the screen model names for its animations.
function easing(name) {
    switch (name) {
    case "easeIn": return 2;   // Easing.InQuad
    case "easeOut": return 3;  // Easing.OutQuad
    case "linear": return 0;   // Easing.Linear
    default: return 4;         // Easing.InOutQuad
    }
}
