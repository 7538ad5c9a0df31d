#!/bin/sh
# Prints how long the system has been running: days, hours and minutes.
awk '{ s = int($1); d = int(s / 86400); h = int(s % 86400 / 3600); m = int(s % 3600 / 60)
       printf "%s%d ч %d мин\n", d ? d " дн. " : "", h, m }' /proc/uptime
