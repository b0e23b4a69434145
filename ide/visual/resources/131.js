// The class reference page: a click on a class's picture shows or hides
// that class's members.
function toggleDetails(n) {
  var details = document.getElementById("details_" + n);
  if (!details)
    return;
  var shown = details.style.display != "block";
  details.style.display = shown ? "block" : "none";
  var picture = document.getElementById("img_" + n);
  if (picture)
    picture.src = shown ? "icon2.gif" : "icon.gif";
}
