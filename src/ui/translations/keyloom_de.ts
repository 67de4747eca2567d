<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>UserText</name>
    <message>
        <source>Please specify the title of the window that you would like to look for.</source>
        <translation>Bitte geben Sie den Titel des Fensters an, nach dem gesucht werden soll.</translation>
    </message>
    <message>
        <source>Please specify a length of time to wait before timing out.</source>
        <translation>Bitte geben Sie an, wie lange gewartet werden soll, bevor die Wartezeit abläuft.</translation>
    </message>
    <message>
        <source>You have selected a key modifyer.  To mate this key with another, simply type the key or select it from the list of special keys directly *after* the modifyer ( eg. &lt;&lt;ALT&gt;&gt;f ).  For more information review the pre-installed examples.</source>
        <translation>Sie haben eine Zusatztaste gewählt.  Um sie mit einer anderen Taste zu verbinden, tippen Sie diese Taste oder wählen Sie sie aus der Liste der Sondertasten direkt *nach* der Zusatztaste ( z. B. &lt;&lt;ALT&gt;&gt;f ).  Mehr dazu zeigen die mitgelieferten Beispiele.</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Ctrl+Alt</source>
        <translation>Strg+Alt</translation>
    </message>
    <message>
        <source>Ctrl+Shift</source>
        <translation>Strg+Umschalt</translation>
    </message>
    <message>
        <source>Shift+Alt</source>
        <translation>Umschalt+Alt</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfg</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>Print Screen</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>Up Arrow</source>
        <translation>Pfeil nach oben</translation>
    </message>
    <message>
        <source>Down Arrow</source>
        <translation>Pfeil nach unten</translation>
    </message>
    <message>
        <source>Left Arrow</source>
        <translation>Pfeil nach links</translation>
    </message>
    <message>
        <source>Right Arrow</source>
        <translation>Pfeil nach rechts</translation>
    </message>
    <message>
        <source>Current Date in Short Format</source>
        <translation>Aktuelles Datum im kurzen Format</translation>
    </message>
    <message>
        <source>The way your system defines a short date is explained in Regional Settings, under your Control Panel.</source>
        <translation>Wie Ihr System ein kurzes Datum schreibt, legen die Regions- und Spracheinstellungen Ihres Systems fest.</translation>
    </message>
    <message>
        <source>Current Date in Long Format</source>
        <translation>Aktuelles Datum im langen Format</translation>
    </message>
    <message>
        <source>The way your system defines a long date is explained in Regional Settings, under your Control Panel.</source>
        <translation>Wie Ihr System ein langes Datum schreibt, legen die Regions- und Spracheinstellungen Ihres Systems fest.</translation>
    </message>
    <message>
        <source>Current Time in Short Format</source>
        <translation>Aktuelle Uhrzeit im kurzen Format</translation>
    </message>
    <message>
        <source>A short time is written in with no AM/PM description, eg. 15:30.</source>
        <translation>Eine kurze Uhrzeit wird ohne AM/PM-Angabe geschrieben, z. B. 15:30.</translation>
    </message>
    <message>
        <source>Current Time in Long Format</source>
        <translation>Aktuelle Uhrzeit im langen Format</translation>
    </message>
    <message>
        <source>A long time is written with the AM/PM description that your Regional Settings provides for, if any, eg. 3:30 PM.</source>
        <translation>Eine lange Uhrzeit wird mit der AM/PM-Angabe Ihrer Regionseinstellungen geschrieben, falls es eine gibt, z. B. 3:30 PM.</translation>
    </message>
    <message>
        <source>Start Repeat Sequence</source>
        <translation>Wiederholung beginnen</translation>
    </message>
    <message>
        <source>Use this option to repeat either the entire macro, or a segment of the macro a given amount of times.  Note that for this function to work properly you will need an End Repetition statement for each repetition within the macro.</source>
        <translation>Mit dieser Option wiederholen Sie das ganze Makro oder einen Teil davon eine bestimmte Anzahl von Malen.  Damit das richtig funktioniert, braucht jede Wiederholung im Makro einen Befehl, der sie beendet.</translation>
    </message>
    <message>
        <source>End Repeat Sequence</source>
        <translation>Wiederholung beenden</translation>
    </message>
    <message>
        <source>Use this option to complete a segment of repetition.</source>
        <translation>Mit dieser Option schließen Sie einen wiederholten Teil ab.</translation>
    </message>
    <message>
        <source>Display an input box and get a value</source>
        <translation>Ein Eingabefeld zeigen und einen Wert abfragen</translation>
    </message>
    <message>
        <source>Use this option to display a dialog box with a title that you specify.  This dialog box will allow you to type in information that can be later utilized by Keyloom.</source>
        <translation>Mit dieser Option zeigen Sie ein Dialogfeld mit einem Titel Ihrer Wahl.  In diesem Dialogfeld können Sie Angaben eintippen, die Keyloom später verwenden kann.</translation>
    </message>
    <message>
        <source>Write stored value</source>
        <translation>Gespeicherten Wert schreiben</translation>
    </message>
    <message>
        <source>This option will type the value that was previously obtained by the &quot;Get a Value&quot; option.</source>
        <translation>Diese Option tippt den Wert, der zuvor mit der Option „Wert abfragen“ erfragt wurde.</translation>
    </message>
    <message>
        <source>Run another macro</source>
        <translation>Ein anderes Makro ausführen</translation>
    </message>
    <message>
        <source>Use this option to run any pre-existing macros from within this one.</source>
        <translation>Mit dieser Option führen Sie bestehende Makros aus diesem Makro heraus aus.</translation>
    </message>
    <message>
        <source>Type the exact name of the existing macro to run</source>
        <translation>Geben Sie den genauen Namen des bestehenden Makros ein, das ausgeführt werden soll</translation>
    </message>
    <message>
        <source>Wait for a window to be present</source>
        <translation>Auf ein Fenster warten</translation>
    </message>
    <message>
        <source>Use this option to have Keyloom wait for a window with a specified title to appear.</source>
        <translation>Mit dieser Option wartet Keyloom, bis ein Fenster mit einem bestimmten Titel erscheint.</translation>
    </message>
    <message>
        <source>Bring a window into the foreground</source>
        <translation>Ein Fenster in den Vordergrund holen</translation>
    </message>
    <message>
        <source>Use this option to bring a window to the foreground so that it may accept keystrokes and other input.</source>
        <translation>Mit dieser Option holen Sie ein Fenster in den Vordergrund, damit es Tastenanschläge und andere Eingaben annimmt.</translation>
    </message>
    <message>
        <source>Bring a window into focus</source>
        <translation>Ein Fenster in den Vordergrund holen</translation>
    </message>
    <message>
        <source>Title of the window to bring to the foreground.</source>
        <translation>Titel des Fensters, das in den Vordergrund geholt werden soll.</translation>
    </message>
    <message>
        <source>Start an Application or Document</source>
        <translation>Ein Programm oder Dokument starten</translation>
    </message>
    <message>
        <source>Note that you may use this option to not only start regular programs, but also launch any windows documents with valid associations.  For example, &quot;example.txt&quot; would launch Notepad with that document.  A web address such as &quot;https://www.example.com&quot; brings up your default browser with that site, and a mail address such as &quot;mailto:someone@example.com&quot; opens your default e-mail program with that address in the &quot;To&quot; field.</source>
        <translation>Mit dieser Option starten Sie nicht nur Programme, sondern öffnen auch jedes Dokument, dem ein Programm zugeordnet ist.  So öffnet zum Beispiel „example.txt“ den Texteditor mit diesem Dokument.  Eine Webadresse wie „https://www.example.com“ öffnet Ihren Standardbrowser mit dieser Seite, und eine Mailadresse wie „mailto:someone@example.com“ öffnet Ihr Standard-E-Mail-Programm mit dieser Adresse im Feld „An“.</translation>
    </message>
    <message>
        <source>Special &amp;Keys</source>
        <translation>Sonder&amp;tasten</translation>
    </message>
    <message>
        <source>&amp;More Keys</source>
        <translation>Weitere Tast&amp;en</translation>
    </message>
    <message>
        <source>&amp;Date / Time</source>
        <translation>&amp;Datum / Uhrzeit</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>Wieder&amp;holung</translation>
    </message>
    <message>
        <source>M&amp;isc.</source>
        <translation>&amp;Verschiedenes</translation>
    </message>
    <message>
        <source>Start a De&amp;lay</source>
        <translation>&amp;Pause einfügen</translation>
    </message>
    <message>
        <source>This option is especially useful when you are performing extensive operations within an application and would like to wait for them to finish, or when you need to wait a few seconds for a program to load before sending keystrokes to it.</source>
        <translation>Diese Option ist besonders nützlich, wenn Sie in einem Programm umfangreiche Vorgänge ausführen und auf deren Ende warten möchten, oder wenn Sie einige Sekunden warten müssen, bis ein Programm geladen ist, bevor Tastenanschläge an es gehen.</translation>
    </message>
    <message>
        <source>A macro name cannot hold &quot;/&quot;, a double quote or a control character, nor be &quot;.&quot; or &quot;..&quot;, nor begin and end with a quote.  Please type another name.</source>
        <translation>Ein Makroname darf kein „/“, kein doppeltes Anführungszeichen und kein Steuerzeichen enthalten, nicht „.“ oder „..“ sein und nicht mit einem Anführungszeichen beginnen und enden.  Bitte geben Sie einen anderen Namen ein.</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Die Datei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Playback advanced macro</source>
        <translation>Erweitertes Makro abspielen</translation>
    </message>
    <message>
        <source>Start an Application</source>
        <translation>Ein Programm starten</translation>
    </message>
    <message>
        <source>Playback keyboard</source>
        <translation>Tastatur abspielen</translation>
    </message>
    <message>
        <source>Playback mouse and keyboard</source>
        <translation>Maus und Tastatur abspielen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>You have selected a name of an existing macro, please select another.</source>
        <translation>Diesen Namen trägt schon ein Makro, bitte wählen Sie einen anderen.</translation>
    </message>
    <message>
        <source>Please type a name for this macro.</source>
        <translation>Bitte geben Sie einen Namen für dieses Makro ein.</translation>
    </message>
    <message>
        <source>Please specify an application or document to launch.  You can search for files by selecting &apos;Browse&apos;.</source>
        <translation>Bitte geben Sie ein Programm oder Dokument an, das gestartet werden soll.  Mit &apos;Durchsuchen&apos; können Sie nach Dateien suchen.</translation>
    </message>
    <message>
        <source>The Macro Assistant has not finished creating your macro.  Are you sure you want to exit the assistant?</source>
        <translation>Der Makro-Assistent hat Ihr Makro noch nicht fertig erstellt.  Möchten Sie den Assistenten wirklich verlassen?</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1 - Starts an Application or Document</source>
        <translation>%1 - Startet ein Programm oder Dokument</translation>
    </message>
    <message>
        <source>%1 - Plays back Keystrokes</source>
        <translation>%1 - Spielt Tastenanschläge ab</translation>
    </message>
    <message>
        <source>%1 - Plays back Mouse and Keyboard</source>
        <translation>%1 - Spielt Maus und Tastatur ab</translation>
    </message>
    <message>
        <source>%1 - Advanced Macro</source>
        <translation>%1 - Erweitertes Makro</translation>
    </message>
    <message>
        <source>Please enter a name for this macro.</source>
        <translation>Bitte geben Sie einen Namen für dieses Makro ein.</translation>
    </message>
    <message>
        <source>The macro list was changed by another copy of Keyloom; it has been reloaded.</source>
        <translation>Die Makroliste wurde von einer anderen Keyloom-Instanz geändert; sie wurde neu geladen.</translation>
    </message>
    <message>
        <source>Macro &quot;%1&quot; is already running</source>
        <translation>Das Makro „%1“ läuft bereits</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>No Closing brackets</source>
        <translation>Keine schließende Klammer</translation>
    </message>
    <message>
        <source>Invalid token</source>
        <translation>Ungültiges Zeichen</translation>
    </message>
    <message>
        <source>HOTKEY      		MACRO NAME</source>
        <translation>TASTENKÜRZEL		MAKRONAME</translation>
    </message>
    <message>
        <source>When you close this box, Keyloom will start to record all of the keys that you press.  You do not need to use the space at the bottom to record your keystrokes - it is only there if you need it.  You may open the program that you intend this macro to be run within and begin typing in it.  When you are finished, simply use your maouse to click the Stop Recording button in Keyloom.</source>
        <translation>Wenn Sie dieses Fenster schließen, nimmt Keyloom alle Tasten auf, die Sie drücken.  Das Feld unten brauchen Sie für die Aufnahme nicht - es ist nur da, falls Sie es brauchen.  Sie können das Programm öffnen, in dem dieses Makro laufen soll, und darin tippen.  Wenn Sie fertig sind, klicken Sie mit der Maus in Keyloom auf „Aufnahme beenden“.</translation>
    </message>
    <message>
        <source>When you close this box, Keyloom will disappear and start recording all of your keyboard and mouse actions.  To end recording type Shift+Ctrl+F12.</source>
        <translation>Wenn Sie dieses Fenster schließen, verschwindet Keyloom und nimmt alle Tastatur- und Mausaktionen auf.  Um die Aufnahme zu beenden, drücken Sie Shift+Ctrl+F12.</translation>
    </message>
    <message>
        <source>These keys already run the macro &quot;%1&quot;.</source>
        <translation>Diese Tasten führen schon das Makro „%1“ aus.</translation>
    </message>
    <message>
        <source>Another program uses these keys, so they will not run this macro.</source>
        <translation>Ein anderes Programm verwendet diese Tasten, deshalb führen sie dieses Makro nicht aus.</translation>
    </message>
    <message>
        <source>Another copy of Keyloom has been starting for %1 seconds and still holds %2; this copy starts without waiting for it</source>
        <translation>Eine andere Keyloom-Instanz startet seit %1 Sekunden und hält noch %2; diese Instanz startet, ohne auf sie zu warten</translation>
    </message>
    <message>
        <source>Erreur en écriture.</source>
        <translation>Fehler beim Schreiben.</translation>
    </message>
    <message>
        <source>Not enough memory</source>
        <translation>Nicht genug Speicher</translation>
    </message>
    <message>
        <source>Unexpected error</source>
        <translation>Unerwarteter Fehler</translation>
    </message>
    <message>
        <source>Unable to print to %1</source>
        <translation>Auf %1 kann nicht gedruckt werden</translation>
    </message>
    <message>
        <source>The count is missing: the macro stops here with an error.</source>
        <translation>Die Anzahl fehlt: Das Makro bricht hier mit einem Fehler ab.</translation>
    </message>
    <message>
        <source>The count %1 is not a whole number: the macro stops here with an error.</source>
        <translation>Die Anzahl %1 ist keine ganze Zahl: Das Makro bricht hier mit einem Fehler ab.</translation>
    </message>
    <message>
        <source>No &quot;&gt;&quot; ends this pause.</source>
        <translation>Kein „&gt;“ beendet diese Pause.</translation>
    </message>
    <message>
        <source>No &quot;&gt;&gt;&quot; ends this input box&apos;s title.</source>
        <translation>Kein „&gt;&gt;“ beendet den Titel dieses Eingabefelds.</translation>
    </message>
    <message>
        <source>No &quot;&gt;&quot; ends this macro name.</source>
        <translation>Kein „&gt;“ beendet diesen Makronamen.</translation>
    </message>
    <message>
        <source>No &quot;&gt;&gt;&quot; ends this window title.</source>
        <translation>Kein „&gt;&gt;“ beendet diesen Fenstertitel.</translation>
    </message>
    <message>
        <source>This command needs &quot;~~&quot; before its parameters, &quot;~~&quot; before its folder and &quot;&gt;&gt;&quot; at its end.</source>
        <translation>Dieser Befehl braucht „~~“ vor seinen Parametern, „~~“ vor seinem Ordner und „&gt;&gt;“ an seinem Ende.</translation>
    </message>
    <message>
        <source>This end of a repetition belongs to no repetition: it is typed as &quot;ENDREP&gt;&gt;&quot;.</source>
        <translation>Dieses Ende einer Wiederholung gehört zu keiner Wiederholung: Es wird als „ENDREP&gt;&gt;“ getippt.</translation>
    </message>
    <message>
        <source>Unknown command: it is typed as %1.</source>
        <translation>Unbekannter Befehl: Er wird als %1 getippt.</translation>
    </message>
    <message>
        <source>A command after a modifier drops the modifier, and the command is typed as text.</source>
        <translation>Ein Befehl nach einer Zusatztaste lässt die Zusatztaste fallen, und der Befehl wird als Text getippt.</translation>
    </message>
    <message>
        <source>A brace after a modifier stops the macro with an error.</source>
        <translation>Eine geschweifte Klammer nach einer Zusatztaste bricht das Makro mit einem Fehler ab.</translation>
    </message>
    <message>
        <source>No &lt;&lt;ENDREP&gt;&gt; ends this repetition (a repetition inside another one ends the outer one).</source>
        <translation>Kein &lt;&lt;ENDREP&gt;&gt; beendet diese Wiederholung (eine Wiederholung in einer anderen beendet die äußere).</translation>
    </message>
    <message>
        <source>No &quot;&gt;&quot; ends this repetition&apos;s count.</source>
        <translation>Kein „&gt;“ beendet die Anzahl dieser Wiederholung.</translation>
    </message>
    <message>
        <source>No separator %1 between the window title and the time.</source>
        <translation>Kein Trennzeichen %1 zwischen dem Fenstertitel und der Zeit.</translation>
    </message>
    <message>
        <source>No &quot;&gt;&gt;&quot; ends this wait.</source>
        <translation>Kein „&gt;&gt;“ beendet dieses Warten.</translation>
    </message>
    <message>
        <source>Neither SECS: nor MINS: follows the separator: there is no wait.</source>
        <translation>Weder SECS: noch MINS: folgt dem Trennzeichen: Es wird nicht gewartet.</translation>
    </message>
    <message>
        <source>An abbreviation needs at least 2 characters.  Please type a longer one, or leave the field empty.</source>
        <translation>Ein Kürzel braucht mindestens 2 Zeichen.  Bitte geben Sie ein längeres ein oder lassen Sie das Feld leer.</translation>
    </message>
    <message>
        <source>An abbreviation cannot hold blanks.  Please type one without them.</source>
        <translation>Ein Kürzel darf keine Leerzeichen enthalten.  Bitte geben Sie eines ohne Leerzeichen ein.</translation>
    </message>
    <message>
        <source>The macro &quot;%1&quot; uses this abbreviation already, please type another.</source>
        <translation>Das Makro &quot;%1&quot; verwendet dieses Kürzel bereits, bitte geben Sie ein anderes ein.</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::AbbreviationField</name>
    <message>
        <source>Abbreviations need an X11 session</source>
        <translation>Kürzel brauchen eine X11-Sitzung</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::HotKeyEdit</name>
    <message>
        <source>Keys taken</source>
        <translation>Tasten vergeben</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>HotKey</source>
        <translation>Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::MacroListModel</name>
    <message>
        <source>Macro Name</source>
        <translation>Makroname</translation>
    </message>
    <message>
        <source>Shortcut Keys</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Window Trigger</source>
        <translation>Fensterauslöser</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::ManualKeysPage</name>
    <message>
        <source>Type the keys to be played back below.  Use the extra options for additional features.</source>
        <translation>Tippen Sie unten die Tasten ein, die abgespielt werden sollen.  Weitere Möglichkeiten bieten die Schaltflächen.</translation>
    </message>
    <message>
        <source>Advanced Macro</source>
        <translation>Erweitertes Makro</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::PnlRecord</name>
    <message>
        <source>&amp;Start Recording</source>
        <translation>Aufnahme &amp;starten</translation>
    </message>
    <message>
        <source>Stop &amp;Recording</source>
        <translation>Aufnahme b&amp;eenden</translation>
    </message>
    <message>
        <source>&amp;Playback</source>
        <translation>Wieder&amp;gabe</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::RecordingPages</name>
    <message>
        <source>Recording needs an X11 session</source>
        <translation>Die Aufnahme braucht eine X11-Sitzung</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::RecordKeysPage</name>
    <message>
        <source>&amp;Start Recording</source>
        <translation>Aufnahme &amp;starten</translation>
    </message>
    <message>
        <source>Stop &amp;Recording</source>
        <translation>Aufnahme b&amp;eenden</translation>
    </message>
    <message>
        <source>&amp;Playback</source>
        <translation>Wieder&amp;gabe</translation>
    </message>
    <message>
        <source>Record Keystrokes</source>
        <translation>Tastenanschläge aufnehmen</translation>
    </message>
    <message>
        <source>Select &apos;Start Recording&apos; to begin recording each key that you type.  If you need a place to type you may use the space below.  When you are finshed, select &apos;Stop Recording&apos;.</source>
        <translation>Wählen Sie &apos;Aufnahme starten&apos;, um jede Taste aufzunehmen, die Sie tippen.  Wenn Sie einen Platz zum Tippen brauchen, nutzen Sie das Feld unten.  Wenn Sie fertig sind, wählen Sie &apos;Aufnahme beenden&apos;.</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Note that you do not have to type in the above box for the keys to be recorded.  Special keys such as Ctrl and Alt will not show up, but are recorded nonetheless.</source>
        <translation>Sie müssen nicht in das Feld oben tippen, damit die Tasten aufgenommen werden.  Sondertasten wie Strg und Alt erscheinen dort nicht, werden aber trotzdem aufgenommen.</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::RecordMousePage</name>
    <message>
        <source>&amp;Start Recording</source>
        <translation>Aufnahme &amp;starten</translation>
    </message>
    <message>
        <source>Stop &amp;Recording</source>
        <translation>Aufnahme b&amp;eenden</translation>
    </message>
    <message>
        <source>&amp;Playback</source>
        <translation>Wieder&amp;gabe</translation>
    </message>
    <message>
        <source>Play this macro back at its recorded speed.</source>
        <translation>Dieses Makro mit der aufgenommenen Geschwindigkeit abspielen.</translation>
    </message>
    <message>
        <source>Play this macro back at high speed.</source>
        <translation>Dieses Makro mit hoher Geschwindigkeit abspielen.</translation>
    </message>
    <message>
        <source>Record Mouse and Keyboard</source>
        <translation>Maus und Tastatur aufnehmen</translation>
    </message>
    <message>
        <source>Select &apos;Start Recording&apos; to begin recording all mouse movements, clicks and keystrokes.  When you are finshed type Shift+Ctrl+F12 to end recording.  To cancel playback press &apos;Esc&apos;.</source>
        <translation>Wählen Sie &apos;Aufnahme starten&apos;, um alle Mausbewegungen, Klicks und Tastenanschläge aufzunehmen.  Wenn Sie fertig sind, drücken Sie Shift+Ctrl+F12, um die Aufnahme zu beenden.  Um die Wiedergabe abzubrechen, drücken Sie &apos;Esc&apos;.</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::TKeyloom</name>
    <message>
        <source>%1 - Recording</source>
        <translation>%1 - Aufnahme</translation>
    </message>
    <message>
        <source>%1 - Right Click for Options</source>
        <translation>%1 - Rechtsklick für Optionen</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>&amp;Print Macro List</source>
        <translation>Makroliste &amp;drucken</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Operation</source>
        <translation>&amp;Bedienung</translation>
    </message>
    <message>
        <source>&amp;Show Hints</source>
        <translation>H&amp;inweise anzeigen</translation>
    </message>
    <message>
        <source>&amp;Frequently Asked Questions</source>
        <translation>Häufig gestellte &amp;Fragen</translation>
    </message>
    <message>
        <source>&amp;Technical Support</source>
        <translation>&amp;Technischer Support</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Über...</translation>
    </message>
    <message>
        <source>&amp;Visit Ostrel on the Web...</source>
        <translation>Ostrel im &amp;Web besuchen...</translation>
    </message>
    <message>
        <source>Main Site (%1)</source>
        <translation>Startseite (%1)</translation>
    </message>
    <message>
        <source>Upgrade Keyloom</source>
        <translation>Keyloom aktualisieren</translation>
    </message>
    <message>
        <source>Other Products</source>
        <translation>Weitere Produkte</translation>
    </message>
    <message>
        <source>Technical Support</source>
        <translation>Technischer Support</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>%1 - Running a macro: Esc stops it</source>
        <translation>%1 - Makro läuft: Esc hält es an</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::TfrmExecute</name>
    <message>
        <source>Execute an Application</source>
        <translation>Ein Programm ausführen</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Browse for the command line</source>
        <translation>Die Befehlszeile suchen</translation>
    </message>
    <message>
        <source>Browse for the start folder</source>
        <translation>Den Startordner suchen</translation>
    </message>
    <message>
        <source>Enter the command information below</source>
        <translation>Geben Sie unten die Angaben zum Befehl ein</translation>
    </message>
    <message>
        <source>Command Line:</source>
        <translation>Befehlszeile:</translation>
    </message>
    <message>
        <source>Parameters:</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>Start In:</source>
        <translation>Starten in:</translation>
    </message>
    <message>
        <source>Choose a folder below:</source>
        <translation>Wählen Sie unten einen Ordner:</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::TfrmGetVar</name>
    <message>
        <source>Keyloom Input Box</source>
        <translation>Keyloom-Eingabe</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::TfrmHint</name>
    <message>
        <source>Keyloom Hints</source>
        <translation>Keyloom-Hinweise</translation>
    </message>
    <message>
        <source>Show hints</source>
        <translation>Hinweise anzeigen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::TfrmInputBox</name>
    <message>
        <source>Input Box</source>
        <translation>Eingabefeld</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Enter the text that will appear as the title of this input box.</source>
        <translation>Geben Sie den Text ein, der als Titel dieses Eingabefelds erscheinen soll.</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::TfrmMain</name>
    <message>
        <source>Macros</source>
        <translation>Makros</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>Schaltflächen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>New Macro</source>
        <translation>Neues Makro</translation>
    </message>
    <message>
        <source>Edit Macro</source>
        <translation>Makro bearbeiten</translation>
    </message>
    <message>
        <source>Delete Macro</source>
        <translation>Makro löschen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>&amp;New Macro</source>
        <translation>&amp;Neues Makro</translation>
    </message>
    <message>
        <source>&amp;Delete Macro</source>
        <translation>Makro &amp;löschen</translation>
    </message>
    <message>
        <source>Create Shortcut...</source>
        <translation>Verknüpfung erstellen...</translation>
    </message>
    <message>
        <source>On &amp;Desktop</source>
        <translation>Auf dem &amp;Desktop</translation>
    </message>
    <message>
        <source>On &amp;Start Menu</source>
        <translation>Im &amp;Startmenü</translation>
    </message>
    <message>
        <source>On &amp;Programs Menu</source>
        <translation>Im &amp;Programmmenü</translation>
    </message>
    <message>
        <source>In Start&amp;Up Folder</source>
        <translation>Im &amp;Autostart-Ordner</translation>
    </message>
    <message>
        <source>In &amp;Favorites Folder</source>
        <translation>Im &amp;Favoritenordner</translation>
    </message>
    <message>
        <source>In P&amp;ersonal Folder</source>
        <translation>Im pers&amp;önlichen Ordner</translation>
    </message>
    <message>
        <source>Print Macro List</source>
        <translation>Makroliste drucken</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;Eigenschaften</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this macro?</source>
        <translation>Möchten Sie dieses Makro wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::TfrmProperties</name>
    <message>
        <source>Start an Application or Launch a Document</source>
        <translation>Ein Programm starten oder ein Dokument öffnen</translation>
    </message>
    <message>
        <source>Playback Keystrokes</source>
        <translation>Tastenanschläge abspielen</translation>
    </message>
    <message>
        <source>Playback Mouse and Keyboard</source>
        <translation>Maus und Tastatur abspielen</translation>
    </message>
    <message>
        <source>Playback Manually Created Keystrokes</source>
        <translation>Von Hand erstellte Tastenanschläge abspielen</translation>
    </message>
    <message>
        <source>Macro Properties</source>
        <translation>Makroeigenschaften</translation>
    </message>
    <message>
        <source>Use the options below to modify the properties of this macro.</source>
        <translation>Mit den Feldern unten ändern Sie die Eigenschaften dieses Makros.</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>FileName:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Edit Macro</source>
        <translation>Makro &amp;bearbeiten</translation>
    </message>
    <message>
        <source>Parameters:</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>Start In:</source>
        <translation>Starten in:</translation>
    </message>
    <message>
        <source>Choose the start folder</source>
        <translation>Den Startordner wählen</translation>
    </message>
    <message>
        <source>Play this macro back at its recorded speed.</source>
        <translation>Dieses Makro mit der aufgenommenen Geschwindigkeit abspielen.</translation>
    </message>
    <message>
        <source>Play this macro back at high speed</source>
        <translation>Dieses Makro mit hoher Geschwindigkeit abspielen</translation>
    </message>
    <message>
        <source>Triggers...</source>
        <translation>Auslöser...</translation>
    </message>
    <message>
        <source>HotKey:</source>
        <translation>Tastenkürzel:</translation>
    </message>
    <message>
        <source>Window:</source>
        <translation>Fenster:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Keyloom</source>
        <translation>Keyloom</translation>
    </message>
    <message>
        <source>Error: Keyloom could not load the macro file for this macro</source>
        <translation>Fehler: Keyloom konnte die Makrodatei dieses Makros nicht laden</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Choose a folder below:</source>
        <translation>Wählen Sie unten einen Ordner:</translation>
    </message>
    <message>
        <source>Abbreviation:</source>
        <translation>Kürzel:</translation>
    </message>
    <message>
        <source>typed in any window, for example ;sig</source>
        <translation>in einem beliebigen Fenster getippt, zum Beispiel ;sig</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::TfrmRepeat</name>
    <message>
        <source>Number of Times to Repeat</source>
        <translation>Anzahl der Wiederholungen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Use this function to repeat all or a part of this macro a given number of times.  Make sure that you end the repetition with an end repeat command later in the macro.</source>
        <translation>Mit dieser Funktion wiederholen Sie das ganze Makro oder einen Teil davon eine bestimmte Anzahl von Malen.  Beenden Sie die Wiederholung später im Makro mit dem Befehl, der eine Wiederholung beendet.</translation>
    </message>
    <message>
        <source>Repeat this sequence</source>
        <translation>Diesen Ablauf</translation>
    </message>
    <message>
        <source>times.</source>
        <translation>Mal wiederholen.</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::TfrmWait</name>
    <message>
        <source>Wait Time</source>
        <translation>Wartezeit</translation>
    </message>
    <message>
        <source>&amp;Seconds</source>
        <translation>&amp;Sekunden</translation>
    </message>
    <message>
        <source>&amp;Minutes</source>
        <translation>&amp;Minuten</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Please enter the time to wait:</source>
        <translation>Bitte geben Sie die Wartezeit ein:</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::TfrmWaitforWindow</name>
    <message>
        <source>Wait for a Window</source>
        <translation>Auf ein Fenster warten</translation>
    </message>
    <message>
        <source>&amp;Seconds</source>
        <translation>&amp;Sekunden</translation>
    </message>
    <message>
        <source>&amp;Minutes</source>
        <translation>&amp;Minuten</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Use this function to wait for a particular window to become visible before continuing with your macro.  You can look for both application windows and dialog boxes.  This function is not case sensitive, but the window title to look for must be typed exactly as it will appear on the actual window.</source>
        <translation>Mit dieser Funktion wartet Ihr Makro, bis ein bestimmtes Fenster sichtbar wird, bevor es weiterläuft.  Sie können nach Programmfenstern und nach Dialogfeldern suchen.  Groß- und Kleinschreibung spielt keine Rolle, aber der Fenstertitel muss genau so eingegeben werden, wie er im Fenster erscheint.</translation>
    </message>
    <message>
        <source>Window Title to Wait For</source>
        <translation>Titel des Fensters, auf das gewartet wird</translation>
    </message>
    <message>
        <source>Example: This window&apos;s title is Wait for a Window.</source>
        <translation>Beispiel: Der Titel dieses Fensters ist Auf ein Fenster warten.</translation>
    </message>
    <message>
        <source>How long do you want to wait for this window before timing out and continuing the macro?</source>
        <translation>Wie lange soll auf dieses Fenster gewartet werden, bevor das Makro ohne es weiterläuft?</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::TfrmWizard</name>
    <message>
        <source>Macro Assistant</source>
        <translation>Makro-Assistent</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&amp;Finished</source>
        <translation>&amp;Fertig stellen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Create an advanced macro</source>
        <translation>Ein erweitertes Makro erstellen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>If you would like to launch this macro using a set of keys, type them directly into this area.  You may use Alt, Ctrl, and or Shift together with other keys to create a valid shortcut combination.  It is important to choose a unique set of keys that are not globally assigned or used by the program that this macro is intended for.  For more information, see %1</source>
        <translation>Wenn Sie dieses Makro mit einer Tastenkombination starten möchten, drücken Sie diese direkt in diesem Feld.  Sie können Alt, Strg und/oder Umschalt zusammen mit anderen Tasten zu einem gültigen Tastenkürzel verbinden.  Wählen Sie eine eindeutige Kombination, die weder systemweit vergeben ist noch von dem Programm verwendet wird, für das dieses Makro gedacht ist.  Mehr dazu finden Sie unter %1</translation>
    </message>
    <message>
        <source>To have this macro run when a particular window appears, type the entire title (not case sensitive) of the window that you would like Keyloom to look for before running this macro.  To skip this option, leave the area blank.</source>
        <translation>Damit dieses Makro läuft, sobald ein bestimmtes Fenster erscheint, geben Sie den ganzen Titel des Fensters ein (Groß- und Kleinschreibung spielt keine Rolle), nach dem Keyloom suchen soll, bevor es das Makro ausführt.  Um diese Option zu überspringen, lassen Sie das Feld leer.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Choose a folder below:</source>
        <translation>Wählen Sie unten einen Ordner:</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::UiText</name>
    <message>
        <source>Keyloom %1

A desktop macro recorder and player for X11: it types text, replays recorded keystrokes and mouse actions, and starts programs, from hotkeys, window triggers, the command line and desktop shortcuts.

Released under the MIT licence.</source>
        <translation>Keyloom %1

Ein Makrorekorder und -abspieler für den X11-Desktop: Er tippt Text, spielt aufgenommene Tastenanschläge und Mausaktionen ab und startet Programme, über Tastenkürzel, Fensterauslöser, die Befehlszeile und Desktop-Verknüpfungen.

Veröffentlicht unter der MIT-Lizenz.</translation>
    </message>
    <message>
        <source>About Keyloom</source>
        <translation>Über Keyloom</translation>
    </message>
    <message>
        <source>All Files (*);;Executables (*.exe);;Batch Files (*.bat);;PIF Files (*.pif);;Com Files (*.com)</source>
        <translation>Alle Dateien (*);;Programme (*.exe);;Stapeldateien (*.bat);;PIF-Dateien (*.pif);;COM-Dateien (*.com)</translation>
    </message>
    <message>
        <source>Keyloom</source>
        <translation>Keyloom</translation>
    </message>
    <message>
        <source>Macro list</source>
        <translation>Makroliste</translation>
    </message>
</context>
<context>
    <name>keyloom::ui::WizardPages</name>
    <message>
        <source>What would you like this macro to do?</source>
        <translation>Was soll dieses Makro tun?</translation>
    </message>
    <message>
        <source>&amp;Create a macro using advanced options.</source>
        <translation>Ein Makro mit &amp;erweiterten Möglichkeiten erstellen.</translation>
    </message>
    <message>
        <source>This option will allow you to construct a macro that consists of various sophistacated options such as typing keys, repeating sequences, working with specific windows, pausing, gathering and typing user input, etc..</source>
        <translation>Mit dieser Option bauen Sie ein Makro aus verschiedenen ausgefeilten Möglichkeiten: Tasten tippen, Abläufe wiederholen, mit bestimmten Fenstern arbeiten, Pausen einlegen, Eingaben abfragen und tippen usw.</translation>
    </message>
    <message>
        <source>&amp;Playback mouse movements, clicks, and keystrokes.</source>
        <translation>Mausbewegungen, Klicks und Tastenanschläge wieder&amp;geben.</translation>
    </message>
    <message>
        <source>Use this option to playback all mouse movements, clicks and keystrokes that you record.</source>
        <translation>Mit dieser Option spielen Sie alle Mausbewegungen, Klicks und Tastenanschläge ab, die Sie aufnehmen.</translation>
    </message>
    <message>
        <source>&amp;Start an Application or Launch a Document</source>
        <translation>Ein Programm &amp;starten oder ein Dokument öffnen</translation>
    </message>
    <message>
        <source>This option will allow you to launch any application or document on your system as well as instantly access web sites and send eMail with just one keystroke.</source>
        <translation>Mit dieser Option starten Sie jedes Programm und öffnen jedes Dokument auf Ihrem System, rufen Webseiten auf und schreiben E-Mails mit nur einem Tastendruck.</translation>
    </message>
    <message>
        <source>Name Your Macro</source>
        <translation>Benennen Sie Ihr Makro</translation>
    </message>
    <message>
        <source>Type a unique name for this macro in the space below and select &apos;Next&apos;.</source>
        <translation>Geben Sie unten einen eindeutigen Namen für dieses Makro ein und wählen Sie &apos;Weiter&apos;.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Select Triggers</source>
        <translation>Auslöser wählen</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Run when a certain set of keys is pressed.</source>
        <translation>Ausführen, wenn eine bestimmte Tastenkombination gedrückt wird.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Window Title</source>
        <translation>Fenstertitel</translation>
    </message>
    <message>
        <source>Run when a certain window appears.</source>
        <translation>Ausführen, wenn ein bestimmtes Fenster erscheint.</translation>
    </message>
    <message>
        <source>ShortCut Icon</source>
        <translation>Verknüpfung</translation>
    </message>
    <message>
        <source>Create a shortcut to launch this macro.</source>
        <translation>Eine Verknüpfung erstellen, die dieses Makro startet.</translation>
    </message>
    <message>
        <source>No Shortcut</source>
        <translation>Keine Verknüpfung</translation>
    </message>
    <message>
        <source>On Desktop</source>
        <translation>Auf dem Desktop</translation>
    </message>
    <message>
        <source>On Start Menu</source>
        <translation>Im Startmenü</translation>
    </message>
    <message>
        <source>On Programs Menu</source>
        <translation>Im Programmmenü</translation>
    </message>
    <message>
        <source>In StartUp Folder</source>
        <translation>Im Autostart-Ordner</translation>
    </message>
    <message>
        <source>In Favorites Folder</source>
        <translation>Im Favoritenordner</translation>
    </message>
    <message>
        <source>In Personal Folder</source>
        <translation>Im persönlichen Ordner</translation>
    </message>
    <message>
        <source>Record just keys or mouse and keys?</source>
        <translation>Nur Tasten oder Maus und Tasten aufnehmen?</translation>
    </message>
    <message>
        <source>&amp;Only capture keystrokes.</source>
        <translation>&amp;Nur Tastenanschläge aufnehmen.</translation>
    </message>
    <message>
        <source>This option will record all of the keystrokes that you type and ignore mouse movements and clicks.</source>
        <translation>Diese Option nimmt alle Tastenanschläge auf, die Sie tippen, und übergeht Mausbewegungen und Klicks.</translation>
    </message>
    <message>
        <source>Capture all mouse and keyboard actions.</source>
        <translation>Alle Maus- und Tastaturaktionen aufnehmen.</translation>
    </message>
    <message>
        <source>This option will allow you to record and playback all actions performed with your mouse and your keyboard as you perform them.</source>
        <translation>Mit dieser Option nehmen Sie alle Aktionen mit Maus und Tastatur so auf, wie Sie sie ausführen, und spielen sie ab.</translation>
    </message>
    <message>
        <source>Start an Application</source>
        <translation>Ein Programm starten</translation>
    </message>
    <message>
        <source>Select &apos;Browse&apos; to choose the application that will be launched.</source>
        <translation>Wählen Sie &apos;Durchsuchen&apos;, um das Programm zu wählen, das gestartet wird.</translation>
    </message>
    <message>
        <source>Note that you may enter a document name to launch instead of an executable file. Leave the parameters and start in folder blank if they are not applicable.</source>
        <translation>Statt eines Programms können Sie auch ein Dokument angeben, das geöffnet wird. Lassen Sie Parameter und Startordner leer, wenn sie nicht gebraucht werden.</translation>
    </message>
    <message>
        <source>Example Command Lines:</source>
        <translation>Beispiele für Befehlszeilen:</translation>
    </message>
    <message>
        <source>C:\Documents\Fax Cover.doc
https://www.example.org/
mailto:someone@example.org</source>
        <translation>C:\Dokumente\Faxdeckblatt.doc
https://www.example.org/
mailto:someone@example.org</translation>
    </message>
    <message>
        <source>Command Line</source>
        <translation>Befehlszeile</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>Start In</source>
        <translation>Starten in</translation>
    </message>
    <message>
        <source>Command Line:</source>
        <translation>Befehlszeile:</translation>
    </message>
    <message>
        <source>Parameters:</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>Start In:</source>
        <translation>Starten in:</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>To complete the creation of this macro select &apos;Finished&apos;.  To modify any previous settings select &apos;Back&apos;.</source>
        <translation>Um dieses Makro fertig zu erstellen, wählen Sie &apos;Fertig stellen&apos;.  Um frühere Angaben zu ändern, wählen Sie &apos;Zurück&apos;.</translation>
    </message>
    <message>
        <source>Macro Name:</source>
        <translation>Makroname:</translation>
    </message>
    <message>
        <source>Macro Type:</source>
        <translation>Makroart:</translation>
    </message>
    <message>
        <source>Shortcut Keys:</source>
        <translation>Tastenkürzel:</translation>
    </message>
    <message>
        <source>Window Trigger:</source>
        <translation>Fensterauslöser:</translation>
    </message>
    <message>
        <source>Abbreviation</source>
        <translation>Kürzel</translation>
    </message>
    <message>
        <source>Run when a certain text is typed in any window; the text is erased.</source>
        <translation>Ausführen, wenn ein bestimmter Text in einem beliebigen Fenster getippt wird; der Text wird gelöscht.</translation>
    </message>
    <message>
        <source>for example ;sig</source>
        <translation>zum Beispiel ;sig</translation>
    </message>
</context>
</TS>
