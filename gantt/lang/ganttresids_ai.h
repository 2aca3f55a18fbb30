#pragma once

// Interface texts of the AI assistant window and its service keys: ids as in ganttresources.h, defaults in
// tables/ai/default.txt, language texts in tables/ai/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_AI(X) \
    /* AI assistant and service keys */ \
    X(rsAiAssistant, Lang) /* "AI Assistant" */ \
    X(rsAiSelect, Lang) /* "Auswählen..." */ \
    X(rsAiAttachment, Lang) /* "Attachment" */ \
    X(rsAiSend, Lang) /* "Send" */ \
    X(rsAiGenerateTasks, Lang) /* "Generate Tasks" */ \
    X(rsAiPrompt, Lang) /* "Prompt" */ \
    X(rsAiAnswer, Lang) /* "AI Answer:" */ \
    X(rsAiSelectServer, Lang) /* "Please select AI server！" */ \
    X(rsAiConfigureKey, Lang) /* "Please configure the %s API Key" */ \
    X(rsAiEnterPrompt, Lang) /* "Please enter the prompt word！" */ \
    X(rsAiExecuteError, Lang) /* "Error occurred while executing AI request: " */ \
    X(rsAiProcessError, Lang) /* "Error occurred while processing AI request: " */ \
    X(rsAiErrorPrefix, Lang) /* "Error: " */ \
    X(rsAiJsonErrorPrefix, Lang) /* "JSON parsing error: " */ \
    X(rsAiInvalidJson, Lang) /* "Invalid JSON format" */ \
    X(rsAiUnsupportedJson, Lang) /* "Unsupported JSON format: must be an object or array" */ \
    X(rsAiMissingMember, Lang) /* "Das Element \"%s\" fehlt" */ \
    X(rsAiBadDate, Lang) /* "\"%s\" ist kein Datum nach ISO 8601" */ \
    X(rsAiDateOutOfRange, Lang) /* "Das Datum %1 liegt außerhalb des Zeitraums des Diagramms (%2 bis %3)" */ \
    X(rsAiManyTasks, Lang) /* "Die Antwort enthält %d Vorgänge. Alle hinzufügen?" */ \
    X(rsAiNoColumns, Lang) /* "Das Diagramm hat keine Spalten: fügen Sie zuerst eine Spalte hinzu." */ \
    X(rsAiNoAttachment, Lang) /* "Kein Anhang" */ \
    X(rsAiRemoveAttachment, Lang) /* "Anhang entfernen" */ \
    X(rsAiOpenTitle, Lang) /* "Open..." */ \
    X(rsAiKeysGroup, Lang) /* "API keys" */ \
    X(rsAiKeyLabel, Lang) /* "Key:" */ \
    X(rsAiShowKeys, Lang) /* "Schlüssel anzeigen" */ \
    X(rsAiKeysNotSaved, Lang) /* "Die Schlüssel konnten nicht gespeichert werden: %s" */ \
    X(rsAiNoTasks, Lang) /* "The answer holds no tasks." */ \
    X(rsAiNoAnswerText, Lang) /* "The service answered without text." */ \
    X(rsAiAddingTasks, Lang) /* "Adding tasks…" */ \
    /* reading a task list and showing a long answer */ \
    X(rsAiTaskFailed, Lang) /* "Task %1: %2" */ \
    X(rsAiManyTasksStopped, Lang) /* "Reading the answer stopped at task %1: %2\nThe %3 tasks before it can be added. Add them?" */ \
    X(rsAiAnswerShortened, Lang) /* "The answer has %1 characters: the box shows its beginning, with long lines shortened (…). Generate Tasks reads the whole answer." */ \
    /* an answer cut off, and reading a long one */ \
    X(rsAiConnectionBrokeOff, Lang) /* "The connection to %s broke off before the whole answer arrived." */ \
    X(rsAiReadingAnswer, Lang) /* "Reading the answer…" */ \
    /* a reply that redirects the request */ \
    X(rsAiRedirected, Lang) /* "%1 answered %2 and pointed the request to %3. The request was not sent there: the key and the prompt go to the service's own address only." */ \
    X(rsAiRedirectNoAddress, Lang) /* "%1 answered %2, a redirect that names no address. The request was not sent anywhere else." */ \
    X(rsAiTooManyRedirects, Lang) /* "The request to %1 was redirected too many times." */ \
    X(rsAiRedirectFailed, Lang) /* "A redirect of the request to %1 failed: %2" */ \
    /* a key that cannot go into a request */ \
    X(rsAiKeyBadCharacter, Lang) /* "The %s API key holds a character a key cannot have (a line break, a tab or another control character), so nothing was sent. Enter the key again under AI › Options." */ \
    X(rsAiKeyBlank, Lang) /* "The %s API key holds a blank (a space or a no-break space), which a key cannot have, so nothing was sent. Enter the key again without it under AI › Options." */ \
    X(rsAiKeyInvisible, Lang) /* "The %s API key holds an invisible character (such as a zero-width space), which a key cannot have, so nothing was sent. Enter the key again without it under AI › Options." */ \
    /* end of the list */
