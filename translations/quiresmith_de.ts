<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BookModel</name>
    <message>
        <source>This file does not exist: %1</source>
        <translation>Diese Datei gibt es nicht: %1</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Bookmark title</source>
        <translation>Lesezeichentitel</translation>
    </message>
    <message>
        <source>Full file path</source>
        <translation>Vollständiger Dateipfad</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Page count</source>
        <translation>Seitenzahl</translation>
    </message>
    <message>
        <source>Heading, level %1: points at the first page of the source below it</source>
        <translation>Überschrift, Ebene %1: zeigt auf die erste Seite der Quelle darunter</translation>
    </message>
    <message>
        <source>Level %1; every level of its own bookmarks</source>
        <translation>Ebene %1; alle Ebenen ihrer eigenen Lesezeichen</translation>
    </message>
    <message>
        <source>Level %1; none of its own bookmarks</source>
        <translation>Ebene %1; keine ihrer eigenen Lesezeichen</translation>
    </message>
    <message>
        <source>Level %1; the top level of its own bookmarks</source>
        <translation>Ebene %1; die oberste Ebene ihrer eigenen Lesezeichen</translation>
    </message>
    <message>
        <source>Level %1; the top %2 levels of its own bookmarks</source>
        <translation>Ebene %1; die obersten %2 Ebenen ihrer eigenen Lesezeichen</translation>
    </message>
    <message>
        <source>%1 + %2</source>
        <translation>%1 + %2</translation>
    </message>
    <message>
        <source>Fronts &quot;%1&quot;, interleaved with the backs &quot;%2&quot;, first page first</source>
        <translation>Vorderseiten „%1“, abwechselnd mit den Rückseiten „%2“, erste Seite zuerst</translation>
    </message>
    <message>
        <source>Fronts &quot;%1&quot;, interleaved with the backs &quot;%2&quot;, last page first</source>
        <translation>Vorderseiten „%1“, abwechselnd mit den Rückseiten „%2“, letzte Seite zuerst</translation>
    </message>
</context>
<context>
    <name>CellEditors</name>
    <message>
        <source>&lt;Same as Fille Name&gt;</source>
        <translation>&lt;Wie der Dateiname&gt;</translation>
    </message>
    <message>
        <source>&lt;None&gt;</source>
        <translation>&lt;Keiner&gt;</translation>
    </message>
    <message>
        <source>all</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>The pages &quot;%1&quot; cannot be used: %2.<byte value="xd"/>
<byte value="xd"/>
Write page numbers and ranges split by commas, for example 1-3, 8, 10-, last.</source>
        <translation>Die Seiten „%1“ sind nicht verwendbar: %2.<byte value="xd"/>
<byte value="xd"/>
Schreiben Sie Seitenzahlen und Bereiche durch Kommas getrennt, zum Beispiel 1-3, 8, 10-, last.</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Bookmark title</source>
        <translation>Lesezeichentitel</translation>
    </message>
</context>
<context>
    <name>DesktopOpener</name>
    <message>
        <source>Not Shown</source>
        <translation>Nicht angezeigt</translation>
    </message>
    <message>
        <source>The desktop could not open &quot;%1&quot;: %2</source>
        <translation>Die Arbeitsumgebung konnte &quot;%1&quot; nicht öffnen: %2</translation>
    </message>
    <message>
        <source>the opener ended with status %1.</source>
        <translation>das Öffnungsprogramm endete mit Status %1.</translation>
    </message>
    <message>
        <source>no program to open it with was found.</source>
        <translation>es wurde kein Programm zum Öffnen gefunden.</translation>
    </message>
    <message>
        <source>%1 could not be started.</source>
        <translation>%1 konnte nicht gestartet werden.</translation>
    </message>
</context>
<context>
    <name>DocPropertiesDlg</name>
    <message>
        <source>Document Properties</source>
        <translation>Dokumenteigenschaften</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>&amp;Author:</source>
        <translation>&amp;Autor:</translation>
    </message>
    <message>
        <source>&amp;Subject:</source>
        <translation>&amp;Thema:</translation>
    </message>
    <message>
        <source>&amp;Keywords:</source>
        <translation>&amp;Stichwörter:</translation>
    </message>
</context>
<context>
    <name>FileNameEdit</name>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen …</translation>
    </message>
    <message>
        <source>Browse for %1</source>
        <translation>%1 durchsuchen</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Quiresmith Help</source>
        <translation>Quiresmith-Hilfe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>PageCounter</name>
    <message>
        <source>no tool to count pages with was found (mutool or pdftk).</source>
        <translation>kein Werkzeug zum Zählen der Seiten gefunden (mutool oder pdftk).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no pages.</source>
        <translation>„%1“ hat keine Seiten.</translation>
    </message>
    <message>
        <source>The image &quot;%1&quot; %2</source>
        <translation>Das Bild „%1“ %2</translation>
    </message>
</context>
<context>
    <name>PageNumbersDlg</name>
    <message>
        <source>Page {page} of {total}</source>
        <translation>Seite {page} von {total}</translation>
    </message>
    <message>
        <source>Fields: {page} the page&apos;s number, {total} the pages in all, {label} the page&apos;s label, {source} its source&apos;s title, {n} a counter from the start number ({n:6}: six digits). &quot;{{&quot; and &quot;}}&quot; print a brace.</source>
        <translation>Felder: {page} die Nummer der Seite, {total} alle Seiten, {label} die Beschriftung der Seite, {source} der Titel ihrer Quelle, {n} ein Zähler ab der Startnummer ({n:6}: sechs Ziffern). „{{“ und „}}“ drucken eine Klammer.</translation>
    </message>
    <message>
        <source>Add sources to see the first pages&apos; stamps.</source>
        <translation>Fügen Sie Quellen hinzu, um die Stempel der ersten Seiten zu sehen.</translation>
    </message>
    <message>
        <source>Page %1: no stamp</source>
        <translation>Seite %1: kein Stempel</translation>
    </message>
    <message>
        <source>Page %1: &quot;%2&quot;</source>
        <translation>Seite %1: „%2“</translation>
    </message>
    <message>
        <source>Page Numbers</source>
        <translation>Seitenzahlen</translation>
    </message>
    <message>
        <source>&amp;Number the pages</source>
        <translation>Seiten &amp;nummerieren</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Outer Edge</source>
        <translation>Außenrand</translation>
    </message>
    <message>
        <source>Inner Edge</source>
        <translation>Innenrand</translation>
    </message>
    <message>
        <source>For two-sided printing the outer edge is the right one of odd pages and the left one of even pages</source>
        <translation>Beim beidseitigen Druck ist der Außenrand der rechte Rand ungerader und der linke Rand gerader Seiten</translation>
    </message>
    <message>
        <source>From the edge of the page&apos;s visible area to the text</source>
        <translation>Vom Rand des sichtbaren Bereichs der Seite bis zum Text</translation>
    </message>
    <message>
        <source>What {n} prints on the first stamped page</source>
        <translation>Was {n} auf der ersten gestempelten Seite druckt</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Muster:</translation>
    </message>
    <message>
        <source>P&amp;osition:</source>
        <translation>P&amp;osition:</translation>
    </message>
    <message>
        <source>Font &amp;size:</source>
        <translation>Schrift&amp;größe:</translation>
    </message>
    <message>
        <source>&amp;Margin:</source>
        <translation>&amp;Rand:</translation>
    </message>
    <message>
        <source>&amp;Start number:</source>
        <translation>&amp;Startnummer:</translation>
    </message>
    <message>
        <source>Leave Unstamped</source>
        <translation>Ohne Stempel lassen</translation>
    </message>
    <message>
        <source>The &amp;cover (the first source)</source>
        <translation>Den &amp;Umschlag (die erste Quelle)</translation>
    </message>
    <message>
        <source>The c&amp;ontents pages</source>
        <translation>Die &amp;Inhaltsseiten</translation>
    </message>
    <message>
        <source>The &amp;blank pages added for odd starts</source>
        <translation>Die für ungerade Anfänge eingefügten &amp;Leerseiten</translation>
    </message>
    <message>
        <source>&amp;Labels follow the stamp</source>
        <translation>Seiten&amp;beschriftungen folgen dem Stempel</translation>
    </message>
    <message>
        <source>Each stamped page&apos;s label becomes its stamp, so that the viewer, the contents and the paper agree</source>
        <translation>Die Beschriftung jeder gestempelten Seite wird ihr Stempel, damit Anzeigeprogramm, Inhaltsverzeichnis und Papier übereinstimmen</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source>The pages carry no stamp.</source>
        <translation>Die Seiten tragen keinen Stempel.</translation>
    </message>
    <message>
        <source>Vertical position</source>
        <translation>Senkrechte Lage</translation>
    </message>
    <message>
        <source>Horizontal position</source>
        <translation>Waagerechte Lage</translation>
    </message>
</context>
<context>
    <name>PageSizeDlg</name>
    <message>
        <source>Page Size</source>
        <translation>Seitengröße</translation>
    </message>
    <message>
        <source>Each Page&apos;s Own Size</source>
        <translation>Jede Seite in eigener Größe</translation>
    </message>
    <message>
        <source>A4 (210 x 297 mm)</source>
        <translation>A4 (210 x 297 mm)</translation>
    </message>
    <message>
        <source>Letter (8.5 x 11 in)</source>
        <translation>Letter (8,5 x 11 Zoll)</translation>
    </message>
    <message>
        <source>Legal (8.5 x 14 in)</source>
        <translation>Legal (8,5 x 14 Zoll)</translation>
    </message>
    <message>
        <source>A3 (297 x 420 mm)</source>
        <translation>A3 (297 x 420 mm)</translation>
    </message>
    <message>
        <source>A5 (148 x 210 mm)</source>
        <translation>A5 (148 x 210 mm)</translation>
    </message>
    <message>
        <source>The First Page&apos;s Size</source>
        <translation>Größe der ersten Seite</translation>
    </message>
    <message>
        <source>Other Size</source>
        <translation>Andere Größe</translation>
    </message>
    <message>
        <source>for example 210x297mm, 6x9in or 432x648pt</source>
        <translation>zum Beispiel 210x297mm, 6x9in oder 432x648pt</translation>
    </message>
    <message>
        <source>Shrink larger pages only</source>
        <translation>Nur größere Seiten verkleinern</translation>
    </message>
    <message>
        <source>Fit every page, enlarging smaller ones</source>
        <translation>Jede Seite einpassen, kleinere vergrößern</translation>
    </message>
    <message>
        <source>Fill the page, cutting the edges</source>
        <translation>Seite füllen, Ränder abschneiden</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Größe:</translation>
    </message>
    <message>
        <source>&amp;Other size:</source>
        <translation>&amp;Andere Größe:</translation>
    </message>
    <message>
        <source>&amp;Pages:</source>
        <translation>&amp;Seiten:</translation>
    </message>
    <message>
        <source>Each page is scaled and centred, keeping its orientation; its text stays text.</source>
        <translation>Jede Seite wird skaliert und zentriert und behält ihre Ausrichtung; ihr Text bleibt Text.</translation>
    </message>
    <message>
        <source>Each page keeps the size it has.</source>
        <translation>Jede Seite behält ihre Größe.</translation>
    </message>
    <message>
        <source>Give the width and height with a unit: mm, in or pt.</source>
        <translation>Geben Sie Breite und Höhe mit einer Einheit an: mm, in oder pt.</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <source>No source chosen</source>
        <translation>Keine Quelle gewählt</translation>
    </message>
    <message>
        <source>The preview needs MuPDF&apos;s mutool, which was not found.</source>
        <translation>Die Vorschau braucht mutool von MuPDF, das nicht gefunden wurde.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no page %2 to show.</source>
        <translation>„%1“ hat keine Seite %2 zum Anzeigen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be shown: %2</source>
        <translation>„%1“ kann nicht angezeigt werden: %2</translation>
    </message>
    <message>
        <source>Drawing...</source>
        <translation>Wird gezeichnet …</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>&quot;%1&quot; opens only with a password, so it is not shown here.</source>
        <translation>&quot;%1&quot; lässt sich nur mit einem Passwort öffnen und wird deshalb hier nicht angezeigt.</translation>
    </message>
</context>
<context>
    <name>RunController</name>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
</context>
<context>
    <name>RunProgressPanel</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling</source>
        <translation>Wird abgebrochen</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Run progress</source>
        <translation>Fortschritt des Laufs</translation>
    </message>
    <message>
        <source>Cancel the Run</source>
        <translation>Den Lauf abbrechen</translation>
    </message>
</context>
<context>
    <name>SourceListView</name>
    <message>
        <source>Drop PDF files or a book here, or click Add</source>
        <translation>PDF-Dateien oder ein Buch hier ablegen oder auf Hinzufügen klicken</translation>
    </message>
</context>
<context>
    <name>SourceWatch</name>
    <message>
        <source>No source chosen</source>
        <translation>Keine Quelle gewählt</translation>
    </message>
    <message>
        <source>Reading &quot;%1&quot;...</source>
        <translation>„%1“ wird gelesen …</translation>
    </message>
    <message>
        <source>&quot;%1&quot; shows no page.</source>
        <translation>„%1“ zeigt keine Seite.</translation>
    </message>
</context>
<context>
    <name>TDialogToolsSettings</name>
    <message>
        <source>Executors Settings</source>
        <translation>Werkzeugeinstellungen</translation>
    </message>
    <message>
        <source>Assembler</source>
        <translation>Zusammenfüger</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The path of img2pdf is invalid.</source>
        <translation>Der Pfad von img2pdf ist ungültig.</translation>
    </message>
    <message>
        <source>Bad path</source>
        <translation>Ungültiger Pfad</translation>
    </message>
    <message>
        <source>Use &amp;pdftk as assembler</source>
        <translation>&amp;pdftk als Zusammenfüger verwenden</translation>
    </message>
    <message>
        <source>Pa&amp;th of pdftk:</source>
        <translation>Pfa&amp;d von pdftk:</translation>
    </message>
    <message>
        <source>Use &amp;MuPDFTool as assembler</source>
        <translation>&amp;MuPDFTool als Zusammenfüger verwenden</translation>
    </message>
    <message>
        <source>Path of &amp;quiresmith-mupdf:</source>
        <translation>Pfad von &amp;quiresmith-mupdf:</translation>
    </message>
    <message>
        <source>Bookmarks and Images</source>
        <translation>Lesezeichen und Bilder</translation>
    </message>
    <message>
        <source>Path of the &amp;bookmark tool (quiresmith-outline):</source>
        <translation>Pfad des &amp;Lesezeichenwerkzeugs (quiresmith-outline):</translation>
    </message>
    <message>
        <source>Path of &amp;img2pdf (for images):</source>
        <translation>Pfad von &amp;img2pdf (für Bilder):</translation>
    </message>
    <message>
        <source>&amp;Find Tools</source>
        <translation>&amp;Werkzeuge suchen</translation>
    </message>
    <message>
        <source>The path of pdftk is invalid.</source>
        <translation>Der Pfad von pdftk ist ungültig.</translation>
    </message>
    <message>
        <source>The path of quiresmith-mupdf is invalid.</source>
        <translation>Der Pfad von quiresmith-mupdf ist ungültig.</translation>
    </message>
    <message>
        <source>The path of the bookmark tool (quiresmith-outline) is invalid.</source>
        <translation>Der Pfad des Lesezeichenwerkzeugs (quiresmith-outline) ist ungültig.</translation>
    </message>
</context>
<context>
    <name>TFormAboutDlg</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Copyright (c) 2026</source>
        <translation>Copyright (c) 2026</translation>
    </message>
    <message>
        <source>The Quiresmith developers</source>
        <translation>Die Quiresmith-Entwickler</translation>
    </message>
    <message>
        <source>Home Page:</source>
        <translation>Homepage:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About - %1</source>
        <translation>Über – %1</translation>
    </message>
    <message>
        <source>Unable to open file &quot;%1&quot;: %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Home Page</source>
        <translation>Homepage</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Sort / Reverse</source>
        <translation>Sortieren / Umkehren</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Filename as Default Bookmark</source>
        <translation>Dateiname als Standard-Lesezeichen</translation>
    </message>
    <message>
        <source>Set PageMode to Bookmark</source>
        <translation>Seitenmodus auf Lesezeichen setzen</translation>
    </message>
    <message>
        <source>Effective on Adobe Reader</source>
        <translation>Wirkt im Adobe Reader</translation>
    </message>
    <message>
        <source>Start Each Source on an Odd Page</source>
        <translation>Jede Quelle auf einer ungeraden Seite beginnen</translation>
    </message>
    <message>
        <source>Keep Page Labels</source>
        <translation>Seitenbeschriftungen behalten</translation>
    </message>
    <message>
        <source>Compact Output</source>
        <translation>Kompakte Ausgabe</translation>
    </message>
    <message>
        <source>Store a font or image that several sources share once, and pack small objects</source>
        <translation>Eine Schrift oder ein Bild, das mehrere Quellen teilen, nur einmal speichern und kleine Objekte packen</translation>
    </message>
    <message>
        <source>Optimise for Web</source>
        <translation>Für das Web optimieren</translation>
    </message>
    <message>
        <source>Linearize the output for fast web view</source>
        <translation>Die Ausgabe für schnelle Webanzeige linearisieren</translation>
    </message>
    <message>
        <source>Page Numbers...</source>
        <translation>Seitenzahlen …</translation>
    </message>
    <message>
        <source>Print page numbers or Bates numbers on the bound pages</source>
        <translation>Seitenzahlen oder Bates-Nummern auf die gebundenen Seiten drucken</translation>
    </message>
    <message>
        <source>Use pdftk as Assembler</source>
        <translation>pdftk als Zusammenfüger verwenden</translation>
    </message>
    <message>
        <source>Use MuPDFTool as Assembler</source>
        <translation>MuPDFTool als Zusammenfüger verwenden</translation>
    </message>
    <message>
        <source>Executors Settings ...</source>
        <translation>Werkzeugeinstellungen …</translation>
    </message>
    <message>
        <source>Open Result if Succeed</source>
        <translation>Ergebnis bei Erfolg öffnen</translation>
    </message>
    <message>
        <source>Stay on Top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Öffnen …</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter …</translation>
    </message>
    <message>
        <source>Document Properties...</source>
        <translation>Dokumenteigenschaften …</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Save changes to &quot;%1&quot;?</source>
        <translation>Änderungen an „%1“ speichern?</translation>
    </message>
    <message>
        <source>Open Book</source>
        <translation>Buch öffnen</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Save Book As</source>
        <translation>Buch speichern unter</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>Document Properties</source>
        <translation>Dokumenteigenschaften</translation>
    </message>
    <message>
        <source>Contents Page</source>
        <translation>Inhaltsverzeichnis</translation>
    </message>
    <message>
        <source>Pages at the front that list the bookmarks, each line a link to its page</source>
        <translation>Seiten am Anfang, die die Lesezeichen auflisten, jede Zeile ein Verweis auf ihre Seite</translation>
    </message>
    <message>
        <source>After the First Source (a Cover)</source>
        <translation>Nach der ersten Quelle (einem Umschlag)</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Tiefe</translation>
    </message>
    <message>
        <source>1 Level</source>
        <translation>1 Ebene</translation>
    </message>
    <message>
        <source>%1 Levels</source>
        <translation>%1 Ebenen</translation>
    </message>
    <message>
        <source>Title ...</source>
        <translation>Titel …</translation>
    </message>
    <message>
        <source>Page Numbers</source>
        <translation>Seitenzahlen</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>The page labels where each leads to one page alone, else the page numbers</source>
        <translation>Die Seitenbeschriftungen, wo jede zu genau einer Seite führt, sonst die Seitenzahlen</translation>
    </message>
    <message>
        <source>Labels</source>
        <translation>Beschriftungen</translation>
    </message>
    <message>
        <source>The page labels the pages carry, even where several pages share one</source>
        <translation>Die Seitenbeschriftungen der Seiten, auch wo mehrere Seiten eine teilen</translation>
    </message>
    <message>
        <source>Title: %1 ...</source>
        <translation>Titel: %1 …</translation>
    </message>
    <message>
        <source>Contents After the First Source</source>
        <translation>Inhaltsverzeichnis nach der ersten Quelle</translation>
    </message>
    <message>
        <source>Contents Depth</source>
        <translation>Tiefe des Inhaltsverzeichnisses</translation>
    </message>
    <message>
        <source>Contents Page Numbers</source>
        <translation>Seitenzahlen des Inhaltsverzeichnisses</translation>
    </message>
    <message>
        <source>Contents Title</source>
        <translation>Titel des Inhaltsverzeichnisses</translation>
    </message>
    <message>
        <source>The contents page&apos;s heading and bookmark:</source>
        <translation>Überschrift und Lesezeichen des Inhaltsverzeichnisses:</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Add Files...</source>
        <translation>Dateien hinzufügen …</translation>
    </message>
    <message>
        <source>Edit Bookmark Title</source>
        <translation>Lesezeichentitel bearbeiten</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Insert Heading</source>
        <translation>Überschrift einfügen</translation>
    </message>
    <message>
        <source>Indent</source>
        <translation>Einrücken</translation>
    </message>
    <message>
        <source>Outdent</source>
        <translation>Ausrücken</translation>
    </message>
    <message>
        <source>Source Bookmarks</source>
        <translation>Lesezeichen der Quelle</translation>
    </message>
    <message>
        <source>New Heading</source>
        <translation>Neue Überschrift</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>A Run is still working.<byte value="xd"/>
Stop it and close the window?</source>
        <translation>Ein Lauf arbeitet noch.<byte value="xd"/>
Ihn anhalten und das Fenster schließen?</translation>
    </message>
    <message>
        <source>Image Pages</source>
        <translation>Bildseiten</translation>
    </message>
    <message>
        <source>Each Image&apos;s Own Size</source>
        <translation>Eigene Größe jedes Bildes</translation>
    </message>
    <message>
        <source>A4, Image Fitted</source>
        <translation>A4, Bild eingepasst</translation>
    </message>
    <message>
        <source>Letter, Image Fitted</source>
        <translation>Letter, Bild eingepasst</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Add Source</source>
        <translation>Quelle hinzufügen</translation>
    </message>
    <message>
        <source>Add %1 Sources</source>
        <translation>%1 Quellen hinzufügen</translation>
    </message>
    <message>
        <source>Add PDF File(s)</source>
        <translation>PDF-Datei(en) hinzufügen</translation>
    </message>
    <message>
        <source>PDF and images (*.pdf %1);;PDF (*.pdf);;Images (%1)</source>
        <translation>PDF und Bilder (*.pdf %1);;PDF (*.pdf);;Bilder (%1)</translation>
    </message>
    <message>
        <source>Remove Source</source>
        <translation>Quelle entfernen</translation>
    </message>
    <message>
        <source>Remove %1 Sources</source>
        <translation>%1 Quellen entfernen</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>All Levels</source>
        <translation>Alle Ebenen</translation>
    </message>
    <message>
        <source>Top Level Only</source>
        <translation>Nur die oberste Ebene</translation>
    </message>
    <message>
        <source>Top 2 Levels</source>
        <translation>Die obersten 2 Ebenen</translation>
    </message>
    <message>
        <source>Top 3 Levels</source>
        <translation>Die obersten 3 Ebenen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Quiresmith book (*.%1)</source>
        <translation>Quiresmith-Buch (*.%1)</translation>
    </message>
    <message>
        <source>%1 ended before the list of %2 sources was saved.<byte value="xd"/>
Restore the list?</source>
        <translation>%1 wurde beendet, bevor die Liste mit %2 Quellen gespeichert war.<byte value="xd"/>
Die Liste wiederherstellen?</translation>
    </message>
    <message>
        <source>%1 ended without saving the changes to &quot;%2&quot;.<byte value="xd"/>
Restore them?</source>
        <translation>%1 wurde beendet, ohne die Änderungen an „%2“ zu speichern.<byte value="xd"/>
Sie wiederherstellen?</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>Hin&amp;zufügen</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Remove A&amp;ll</source>
        <translation>A&amp;lle entfernen</translation>
    </message>
    <message>
        <source>Sor&amp;t / Reverse</source>
        <translation>So&amp;rtieren / Umkehren</translation>
    </message>
    <message>
        <source>Move U&amp;p</source>
        <translation>&amp;Nach oben</translation>
    </message>
    <message>
        <source>Move Do&amp;wn</source>
        <translation>Nach un&amp;ten</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>A&amp;usführen</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Edit Pages</source>
        <translation>Seiten bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Quellen</translation>
    </message>
    <message>
        <source>The files to bind, in order, with their bookmark titles and pages</source>
        <translation>Die zu bindenden Dateien, in ihrer Reihenfolge, mit Lesezeichentiteln und Seiten</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Rotate Clockwise</source>
        <translation>Im Uhrzeigersinn drehen</translation>
    </message>
    <message>
        <source>Rotate Counterclockwise</source>
        <translation>Gegen den Uhrzeigersinn drehen</translation>
    </message>
    <message>
        <source>Interleave Scans</source>
        <translation>Scans abwechselnd zusammenführen</translation>
    </message>
    <message>
        <source>Backs Run Forward</source>
        <translation>Rückseiten in Vorwärtsfolge</translation>
    </message>
    <message>
        <source>Split Scans</source>
        <translation>Scans trennen</translation>
    </message>
    <message>
        <source>Quiresmith Help</source>
        <translation>Quiresmith-Hilfe</translation>
    </message>
    <message>
        <source>The help is not installed with this copy of Quiresmith. It is docs/window.md in Quiresmith&apos;s source; an installed Quiresmith keeps it in %1.</source>
        <translation>Die Hilfe ist bei dieser Kopie von Quiresmith nicht installiert. Sie steht in docs/window.md im Quelltext von Quiresmith; ein installiertes Quiresmith hält sie in %1.</translation>
    </message>
    <message>
        <source>Page Size...</source>
        <translation>Seitengröße …</translation>
    </message>
    <message>
        <source>Give every page of the book one size</source>
        <translation>Allen Seiten des Buchs eine Größe geben</translation>
    </message>
    <message>
        <source>Page Size</source>
        <translation>Seitengröße</translation>
    </message>
</context>
<context>
    <name>WidgetPrompts</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>qs</name>
    <message>
        <source>A instance of %1 is already running.<byte value="xd"/>
To avoid conflict, only one instance is allowed.</source>
        <translation>%1 läuft bereits.<byte value="xd"/>
Um Konflikte zu vermeiden, ist nur eine Instanz erlaubt.</translation>
    </message>
    <message>
        <source>Already Running.</source>
        <translation>Läuft bereits.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
</TS>
