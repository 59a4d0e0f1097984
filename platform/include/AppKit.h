#ifndef _APP_KIT_H
#define _APP_KIT_H
#include <KitHeaderBegin.h>

#include <AppDefs.h>
#include <Application.h>
#include <Clipboard.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <MessageQueue.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <Roster.h>

#include <KitHeaderEnd.h>
#endif
