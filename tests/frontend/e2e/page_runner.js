// Opens .hta pages in the end-to-end run's Wine prefix, which has no HTML
// engine: the page given as the argument is run as plain JScript, with
// `page`, its full name, and `fso`, a file system object, at hand.
var fso = new ActiveXObject("Scripting.FileSystemObject");
var page = WScript.Arguments(0);
eval(fso.OpenTextFile(page).ReadAll());
