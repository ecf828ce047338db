$NOMOD51
;------------------------------------------------------------------------------
;  START51.A51: start-up code of the field project
;------------------------------------------------------------------------------
IDATALEN	EQU	80H
SP		DATA	81H

		NAME	?C_STARTUP

?C_C51STARTUP	SEGMENT	CODE
?STACK		SEGMENT	IDATA

		RSEG	?STACK
		DS	1

		EXTRN	CODE (main)
		PUBLIC	?C_STARTUP

		CSEG	AT	0
?C_STARTUP:	LJMP	STARTUP1

		RSEG	?C_C51STARTUP

STARTUP1:
		MOV	R0,#IDATALEN - 1
		CLR	A
IDATALOOP:	MOV	@R0,A
		DJNZ	R0,IDATALOOP

		MOV	SP,#?STACK-1
		LJMP	main

		END
