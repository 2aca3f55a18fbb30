#pragma once

// Interface texts of the main window, the File page, the AI assistant and the splash window: ids as in ganttresources.h, defaults in
// tables/app/default.txt, language texts in tables/app/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_APP(X) \
    X(rsOptions, Lang)  /* "Optionen" */                                                      \
    /* predecessor column */                                                                     \
    X(rsPredInvalidInput, Lang)       /* "输入错误，请输入正确的数字序号或用逗号分隔的正确数字序号！" */ \
    X(rsPredErrorsFound, Lang)        /* "发现以下错误：" */                                      \
    X(rsPredOutOfRange, Lang)         /* "第 %d 个值 %d 超出范围或与本行序号相同（允许范围：1-%d 之间）" */ \
    X(rsPredLinkRefused, Lang)        /* "输入的紧前工作序号错误：已经存在连接或其他原因，请重新输入！" */ \
    X(rsPredBadLag, Lang)             /* "输入的延迟天数无效：%s" */                                 \
    /* end of the list */
